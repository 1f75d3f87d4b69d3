// SPDX-License-Identifier: GPL-3.0-or-later
// Running out of memory in a command, through the real program: a page of 48 MB open, and
// the program's address space limited to what it uses and a little more, as `ulimit -v`
// limits it. The command says so in one message; the window, the text, its undo history and
// its recovery file stay as they were.

#include "app/program.h"
#include "core/out_of_memory.h"
#include "core/recovery_journal.h"
#include "core/text_buffer.h"
#include "dialogs/html_check_window.h"
#include "platform/recovery_session.h"
#include "platform/text_view.h"
#include "tests/support/address_space.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace tagwright {

namespace {

constexpr std::size_t kPageBytes = 48 << 20;
constexpr std::size_t kMiB = 1 << 20;

// FNV-1a over the pieces: the text compared without a second copy of it.
std::uint64_t fingerprint(const TextBuffer &buffer)
{
    std::uint64_t hash = 14695981039346656037u;
    buffer.forEachPiece([&hash](std::string_view piece) {
        for (const char c : piece)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    });
    return hash;
}

// The text the recovery file in folder gives back.
std::string recovered(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files);
    if (names.size() != 1)
        return "<" + std::to_string(names.size()) + " recovery files>";
    std::ifstream in((folder + u'/' + names.front()).toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::optional<RecoveredText> text = replayJournal(bytes.str());
    return text ? text->bytes : "<no journal>";
}

struct Case {
    const char *name;
    bool latin1; // the page holds a byte that is not UTF-8
    // Runs the command with the address space limited to what the program uses and this
    // much more, and gives what the user was told.
    std::function<std::string(ScriptedProgram &, std::size_t spare)> run;
    std::size_t spare;
};

std::string toldByPrompts(const ScriptedProgram &program)
{
    std::string told;
    for (const ScriptedPrompts::Asked &asked : program.prompts.asked)
        told += (told.empty() ? "" : " + ") + asked.text + " / " + asked.title;
    return told;
}

// Qt's raster painting hands parts of a large fill to a pool of threads of its own, started
// when first needed and ended after half a minute idle: a thread it cannot start under the
// limit leaves the picture waiting for ever. Filled once before the limit, the pool has its
// threads; filled again every few seconds, on an image made before the limit, none of them
// idles long enough to end while a slow machine runs the command.
void startQtsPaintingThreads()
{
    static QImage image(2048, 2048, QImage::Format_ARGB32_Premultiplied);
    const auto fill = [] {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(10, 20, 30, 128));
        painter.drawLine(0, 0, 2047, 2047);
    };
    image.fill(Qt::white);
    fill();
    // Never deleted: it would outlive the application object.
    static QTimer *const keepingThemBusy = [&fill] {
        auto *timer = new QTimer;
        timer->callOnTimeout(fill);
        timer->start(5000);
        return timer;
    }();
    static_cast<void>(keepingThemBusy);
}

// The address space limited to what the program uses and `spare` more.
void limitWithPaintingThreads(std::size_t spare)
{
    startQtsPaintingThreads();
    limitAddressSpace(spare);
}

std::string checkHtml(ScriptedProgram &program, std::size_t spare)
{
    limitWithPaintingThreads(spare);
    program.main.action(Command::CheckHtml)->trigger();
    auto *checkWindow = program.main.findChild<HtmlCheckWindow *>("frmCheckHtml");
    if (!checkWindow)
        return "no check window";
    const auto &stop = *checkWindow->findChild<QPushButton *>("cmdStopCheck");
    const bool ended = QTest::qWaitFor([&] { return stop.isHidden(); }, 60'000);
    liftAddressSpaceLimit();
    if (!ended)
        return "the check never ended";
    return checkWindow->findChild<QLabel *>("lblCheckState")->text().toStdString() +
           (toldByPrompts(program).empty() ? "" : " + " + toldByPrompts(program));
}

std::string pasteEuro(ScriptedProgram &program, std::size_t spare)
{
    program.clipboard.setText("\xE2\x82\xAC");
    program.main.editor().select(100, 100);
    limitWithPaintingThreads(spare);
    program.main.action(Command::Paste)->trigger();
    liftAddressSpaceLimit();
    return toldByPrompts(program);
}

// What becomes of the program when the command runs out of memory.
std::string outcomeOf(const Case &command)
{
    QTemporaryDir state;
    RecoverySession recovery(state.path().toStdString());
    ScriptedProgram program(recovery);
    MainWindow &window = program.main;
    window.load({});
    window.show();
    std::string file;
    file.reserve(kPageBytes + 64);
    for (int line = 0; file.size() < kPageBytes; ++line)
        file += "<P>line " + std::to_string(line) + "</P>\r\n";
    if (command.latin1) {
        // Accented letters at both ends: storing the page anew as UTF-8 takes all of it.
        file.replace(3, 1, "\xE9");
        file.replace(file.size() - 8, 1, "\xE8");
    }
    program.files.files["/site/big.htm"] = file;
    program.chooser.chooseFile("/site/big.htm");
    window.action(Command::Open)->trigger();
    // One step to undo, and the recovery file holding it.
    window.editor().select(0, 0);
    QTest::keyClicks(&window.editor(), "X");
    recovery.guard().flushAll();
    const std::uint64_t before = fingerprint(window.editor().document().buffer());
    const TextEncoding encoding = window.area().encoding();
    const std::string journal = recovered(state.path());

    std::string outcome = command.run(program, command.spare);
    outcome += window.isVisible() ? "; the window shows" : "; the window is gone";
    const TextBuffer &after = window.editor().document().buffer();
    outcome += fingerprint(after) == before && window.area().encoding() == encoding
                   ? "; the text is as it was"
                   : "; the text changed";
    recovery.guard().flushAll();
    outcome += recovered(state.path()) == journal ? "; so is its recovery file"
                                                  : "; its recovery file changed";
    window.action(Command::Undo)->trigger();
    // The file's final line break is the document's, apart from its text.
    outcome += window.area().contents().value_or("") + "\r\n" == file && !after.canUndo()
                   ? "; undo takes back the key typed before"
                   : "; undo does something else";
    return outcome;
}

TEST(OutOfMemory, ACommandThatRunsOutSaysSoAndChangesNothing)
{
    if (kAddressSanitized)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
    // Each command in a program of its own: a fork of this one would inherit Qt's threads
    // as stopped, and its painting wait for them for ever.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string told = std::string(kOutOfMemory) + " / " + std::string(kOutOfMemoryTitle);
    const std::string checkTold =
        "There is not enough memory to check this page. The text is as it was.";
    const struct {
        Case command;
        std::string told;
    } rows[] = {
        {{"Check HTML", false, checkHtml, 64 * kMiB}, checkTold},
        {{"Check HTML with more to spare", false, checkHtml, 400 * kMiB}, checkTold},
        {{"a paste of the euro sign into a Latin-1 page", true, pasteEuro, 64 * kMiB}, told},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command.name);
        const std::string expected = row.told + "; the window shows; the text is as it was; so "
                                                "is its recovery file; undo takes back the key "
                                                "typed before";
        EXPECT_EXIT(
            {
                const std::string said = outcomeOf(row.command);
                std::fprintf(stderr, "%s\n", said.c_str());
                std::_Exit(said == expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace

} // namespace tagwright
