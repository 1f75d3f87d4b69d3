// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_loader.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tagwright {
namespace {

// Checks a load from a file on disk into a shown view: the bytes, encoding and flags at the end,
// the state while it runs, and the state after a cancel. The fixture writes each input to a
// temporary folder, the loader fills the view's document as the event loop runs, and the area
// reads the result back. The area and loader are built on the view, so the view is declared before
// them and outlives them.
class TextLoaderTest : public ::testing::Test {
protected:
    TextLoaderTest()
    {
        view.resize(400, 300);
        view.show();
    }
    QString write(const std::string &bytes)
    {
        // The counter goes up before it is used, so a test that writes several files gets
        // file1.htm, file2.htm and so on. The file closes as the function returns, so its bytes
        // are written out before the loader opens the path.
        const QString path = folder.filePath(QStringLiteral("file%1.htm").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // Pieces enough that the load is still running when the test looks at it.
    static std::string largeText(char fill)
    {
        std::string text;
        text.reserve(40 * TextLoader::kPiece);
        while (text.size() < 40 * TextLoader::kPiece)
            text += std::string(60, fill) + "\r\n";
        return text;
    }

    QTemporaryDir folder;
    TextView view;
    TextViewArea area{view};
    TextLoader loader{view};

private:
    int m_files = 0;
};

TEST_F(TextLoaderTest, LoadsEveryByteAndDecidesTheEncodingFromAllOfThem)
{
    // Two rows put a pair of bytes across the end of the first piece: kPiece - 1 fillers leave
    // room for only the first byte of the \xC3\xA9 or of the CR LF. A \xC3 with nothing after it
    // is incomplete UTF-8, so that file counts as Latin1.
    const struct {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"a\r\nb\rc\nd\xC3\xA9", TextEncoding::Utf8},
        {std::string(TextLoader::kPiece - 1, 'x') + "\xC3\xA9" + "\r\n", TextEncoding::Utf8},
        // Valid all through the first piece, then not.
        {std::string(TextLoader::kPiece + 5, 'x') + "\xE9\r\n", TextEncoding::Latin1},
        {std::string(TextLoader::kPiece, 'x') + "\xC3", TextEncoding::Latin1},
        {std::string(TextLoader::kPiece - 1, 'x') + "\r\n", TextEncoding::Utf8},
        {"", TextEncoding::Utf8},
    };
    for (const auto &c : cases) {
        QSignalSpy finished(&loader, &TextLoader::finished);
        ASSERT_TRUE(loader.start(write(c.bytes)));
        ASSERT_TRUE(finished.wait(10'000));
        EXPECT_TRUE(finished.front().front().toBool());
        EXPECT_TRUE(area.contents() == c.bytes);
        EXPECT_EQ(area.encoding(), c.encoding);
        EXPECT_FALSE(view.isReadOnly());
        EXPECT_FALSE(area.isModified());
        EXPECT_FALSE(view.document().buffer().canUndo());
    }
}

TEST_F(TextLoaderTest, ShowsTheFirstScreenReadOnlyWhileTheRestLoads)
{
    const std::string text = largeText('a');
    QSignalSpy progress(&loader, &TextLoader::progress);
    QSignalSpy finished(&loader, &TextLoader::finished);
    ASSERT_TRUE(loader.start(write(text)));
    ASSERT_TRUE(progress.wait(10'000));
    // The load may already have ended when the wait returns, and then the read-only checks would
    // not apply.
    if (finished.isEmpty()) {
        EXPECT_TRUE(view.document().isReadOnly());
        EXPECT_TRUE(view.isReadOnly());
        EXPECT_EQ(view.document().buffer().bytes(0, 62), text.substr(0, 62));
        area.setSelectedText("typed");
        EXPECT_EQ(view.document().buffer().bytes(0, 5), "aaaaa");
    }
    // A spy's wait() returns true only for a new signal, so one that has already come must be
    // counted first.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20'000));
    EXPECT_EQ(progress.back().at(0).toLongLong(), static_cast<qint64>(text.size()));
    EXPECT_EQ(progress.back().at(1).toLongLong(), static_cast<qint64>(text.size()));
    EXPECT_FALSE(view.document().isReadOnly());
    EXPECT_FALSE(view.isReadOnly());
    EXPECT_EQ(view.document().buffer().size(), text.size());
}

TEST_F(TextLoaderTest, ACancelledLoadLeavesTheDocumentAsItWas)
{
    area.setText("mine\r\nedited");
    area.select(4, 2);
    area.setSelectedText("\n");
    const std::string before = area.text();
    area.select(1, 2);
    QSignalSpy progress(&loader, &TextLoader::progress);
    QSignalSpy finished(&loader, &TextLoader::finished);
    ASSERT_TRUE(loader.start(write(largeText('b'))));
    ASSERT_TRUE(progress.wait(10'000));
    loader.cancel();
    // No event loop runs between the cancel and this check, so cancel() itself has to emit the
    // signal.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.front().front().toBool());
    EXPECT_FALSE(view.document().isReadOnly());
    EXPECT_EQ(area.text(), before);
    EXPECT_EQ(area.selectionStart(), 1u);
    EXPECT_EQ(area.selectionLength(), 2u);
    EXPECT_TRUE(area.isModified());
    EXPECT_FALSE(view.isReadOnly());
    // Its history came back with it, and nothing of the cancelled load arrives later.
    view.undo();
    EXPECT_EQ(area.text(), "mine\r\nedited");
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(area.text(), "mine\r\nedited");

    EXPECT_FALSE(loader.start(folder.filePath(QStringLiteral("missing.htm"))));
}

} // namespace
} // namespace tagwright
