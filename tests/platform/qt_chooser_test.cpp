// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_filters.h"
#include "platform/path_names.h"
#include "platform/qt_chooser.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagwright {

namespace {

// Runs `act` on the modal dialog of type D once it shows. A modal box of any other kind (an
// overwrite question, say) fails the test and is closed, so that no test can hang on one.
template<typename D>
void whenShown(std::function<void(D &)> act)
{
    // A chooser blocks in an event loop of its own until its dialog closes, so the action has to
    // be set up before show is called and is then run from inside that loop. The timer has no
    // parent and deletes itself once it has found a dialog.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The action is captured by value because whenShown returns long before the timer fires. What
    // the action itself refers to must live until show returns.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *modal = QApplication::activeModalWidget();
        // Nothing is up yet, so the timer goes on and looks again 10 ms later.
        if (!modal)
            return;
        // Stopped before the action runs, since a further tick during it would run the action a
        // second time on the same dialog.
        timer->stop();
        timer->deleteLater();
        if (auto *dialog = qobject_cast<D *>(modal)) {
            act(*dialog);
        } else {
            ADD_FAILURE() << "unexpected " << modal->metaObject()->className();
            static_cast<QDialog *>(modal)->reject();
        }
    });
    timer->start();
}

QStringList comboItems(const QFileDialog &dialog)
{
    // This is the object name inside Qt's own widget-based file dialog. If no such child is found,
    // the loop does not run and the list stays empty, which then fails the caller's comparison.
    const auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QStringList items;
    for (int i = 0; combo && i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QString nameEdit(const QFileDialog &dialog)
{
    // Found by Qt's internal object name as well; a missing line edit reads as an empty name.
    const auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QString();
}

TEST(ToNameFilters, KeepsEveryDescriptionAndTakesEveryPattern)
{
    // The description keeps its own parentheses and Qt's pattern list is added in a last pair. The
    // all-files entry ends in (*), which also matches a name without a dot, as *.* would not.
    EXPECT_EQ(toNameFilters(kDocumentFilters),
              QStringList({"All Files (*.*) (*)", "HTML Files (*.htm);(*.html) (*.htm *.html)",
                           "Text Files (*.txt) (*.txt)"}));
    // The description names three patterns, yet *.jpeg is there too: the patterns come from the
    // filter's pattern part and not from its description.
    EXPECT_EQ(toNameFilters(kGraphicFilters),
              QStringList({"All Files (*.*) (*)",
                           "Graphic Files (*.jpg);(*.gif);(*.bmp) (*.jpg *.jpeg *.gif *.bmp)"}));
    EXPECT_EQ(toNameFilters(kAllFilesFilter), QStringList({"All Files (*.*) (*)"}));
    // The closing bar may be missing after the last pattern without losing that pair.
    EXPECT_EQ(toNameFilters("No bar at the end|*.x"), QStringList({"No bar at the end (*.x)"}));
    EXPECT_EQ(toNameFilters(""), QStringList());
}

// Holds a real chooser, a folder for it to look in and the values passed to it. The values go both
// ways: show starts the dialog from them and, when it returns true, has put the user's choice back
// into them. Each test arms whenShown first and then calls show.
class QtChooserTest : public ::testing::Test {
protected:
    QString file(const char *name, const QByteArray &bytes = "<HTML>")
    {
        const QString path = folder.filePath(QLatin1String(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QTemporaryDir folder;
    QtChooser chooser;
    ChooserValues values;
};

TEST_F(QtChooserTest, FileChoosersShowTheDescriptionsAndStartOnTheHeldNameAndFilter)
{
    for (const ChooserAction action : {ChooserAction::Open, ChooserAction::Save}) {
        SCOPED_TRACE(static_cast<int>(action));
        // A name that the HTML filter would rename, were the filter chosen after it.
        const QString held = file("page.html");
        // Set anew for both actions, since the first pass leaves filterIndex at 3. The index
        // counts from 1, so 2 is the HTML filter.
        values.filter = kDocumentFilters;
        values.filterIndex = 2;
        values.fileName = held.toStdString();
        whenShown<QFileDialog>([&](QFileDialog &dialog) {
            EXPECT_EQ(comboItems(dialog),
                      QStringList({"All Files (*.*)", "HTML Files (*.htm);(*.html)",
                                   "Text Files (*.txt)"}));
            EXPECT_EQ(dialog.selectedNameFilter(), "HTML Files (*.htm);(*.html)");
            EXPECT_EQ(QDir(dialog.directory()), QDir(folder.path()));
            EXPECT_EQ(nameEdit(dialog), "page.html");
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(dialog.acceptMode(), action == ChooserAction::Save ? QFileDialog::AcceptSave
                                                                         : QFileDialog::AcceptOpen);
            // The user picks the text filter, then the existing file: a save chooser takes it
            // without Qt's own question.
            dialog.selectNameFilter(toNameFilters(kDocumentFilters).at(2));
            // The name goes in after the filter, because in a save dialog Qt swaps the name's
            // suffix for the new filter's when a filter is selected: page.html would become
            // page.txt.
            dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText("page.html");
            static_cast<QDialog &>(dialog).accept(); // QFileDialog hides it
        });
        ASSERT_TRUE(chooser.show(action, values));
        EXPECT_EQ(values.fileName, held.toStdString());
        // The text filter is at(2) in the list that counts from 0, so it comes back as 3.
        EXPECT_EQ(values.filterIndex, 3);
    }
}

// Makes an empty file or, for a name ending in "/", a folder.
void makeFile(const std::string &path)
{
    if (path.ends_with('/')) {
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    } else {
        // Plain open takes the name's bytes as they are, where a QString could not carry those
        // that are not UTF-8. O_EXCL makes a name that is already there a failure instead of a
        // silent reuse.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
}

TEST_F(QtChooserTest, NamesThatAreNotUtf8ComeBackAsTheirBytes)
{
    const std::string root = QFile::encodeName(folder.path()).toStdString();
    for (const char *name :
         {"caf\xE9.html", "d\xFF/", "d\xFF/page.htm", "twin\xE9", "twin\xE8", "caf\xC3\xA9.htm"})
        makeFile(root + "/" + name);
    struct Row {
        std::string shown; // the path's bytes below the folder, as Qt decodes them
        std::optional<std::string> bytes;
    };
    // A path converts back when its text leads to one set of bytes. That holds for a new name in
    // valid UTF-8, and for a new file in an existing folder whose own name is not UTF-8:
    // d\xFF/new.htm is found through its folder. Where the text fits two files or none, the result
    // is nullopt rather than a guess.
    const Row rows[] = {
        {"caf\xE9.html", "caf\xE9.html"},
        {"d\xFF/page.htm", "d\xFF/page.htm"},
        {"d\xFF/new.htm", "d\xFF/new.htm"},
        {"caf\xC3\xA9.htm", "caf\xC3\xA9.htm"},
        {"new caf\xC3\xA9.htm", "new caf\xC3\xA9.htm"},
        // Two files show as the same text, and a name that is gone shows as no file's.
        {"twin\xE9", std::nullopt},
        {"gone\xE9.htm", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.shown);
        // Decoding puts U+FFFD in place of each byte that is not UTF-8, so twin\xE9 and twin\xE8
        // give the same text here.
        const QString shown = tagwright::pathToQt(root + "/" + row.shown);
        const std::optional<std::string> bytes = tagwright::pathFromQt(shown);
        EXPECT_EQ(bytes, row.bytes ? std::optional(root + "/" + *row.bytes) : std::nullopt);
    }

    // Through the chooser: it starts on such a name, and the user takes it.
    values.filter = kDocumentFilters;
    values.filterIndex = 1;
    values.fileName = root + "/caf\xE9.html";
    whenShown<QFileDialog>([&](QFileDialog &dialog) {
        EXPECT_EQ(nameEdit(dialog), QStringLiteral("caf\uFFFD.html"));
        // Accepted without touching the name, so the replacement character shown in the dialog has
        // to lead back to the byte E9 on disk.
        static_cast<QDialog &>(dialog).accept();
    });
    ASSERT_TRUE(chooser.show(ChooserAction::Open, values));
    EXPECT_EQ(values.fileName, root + "/caf\xE9.html");
}

TEST_F(QtChooserTest, ACancelledChooserLeavesTheValuesAsTheyWere)
{
    values.filter = kAllFilesFilter;
    values.filterIndex = 2; // one past the only filter: the chooser shows that one
    values.fileName = file("kept.htm").toStdString();
    values.color = 0x00123456;
    // A copy taken before either dialog, so that the comparisons below cover both cancelled
    // choosers.
    const ChooserValues before = values;
    whenShown<QFileDialog>([](QFileDialog &dialog) {
        EXPECT_EQ(comboItems(dialog), QStringList({"All Files (*.*)"}));
        dialog.reject();
    });
    EXPECT_FALSE(chooser.show(ChooserAction::Open, values));
    whenShown<QColorDialog>([](QColorDialog &dialog) {
        // The colour is changed before the dialog is rejected, so a chooser that took over the
        // current colour regardless of the result would be caught.
        dialog.setCurrentColor(Qt::red);
        dialog.reject();
    });
    EXPECT_FALSE(chooser.show(ChooserAction::Color, values));
    EXPECT_EQ(values.fileName, before.fileName);
    // Still 2, although the dialog had a single filter to show: the index is fitted for display
    // without being written back.
    EXPECT_EQ(values.filterIndex, before.filterIndex);
    EXPECT_EQ(values.color, before.color);
}

TEST_F(QtChooserTest, TheColourChooserSpeaksRedInTheLowestByte)
{
    // The bytes run from blue down to red: 0x12 in the lowest is red, 0x34 green and 0x56 blue.
    values.color = 0x00563412;
    whenShown<QColorDialog>([](QColorDialog &dialog) {
        EXPECT_EQ(dialog.currentColor(), QColor(0x12, 0x34, 0x56));
        dialog.setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        dialog.accept();
    });
    ASSERT_TRUE(chooser.show(ChooserAction::Color, values));
    // Red AB goes to the lowest byte, green CD to the next and blue EF to the third. A swap of red
    // and blue would give 0x00ABCDEF.
    EXPECT_EQ(values.color, 0x00EFCDABu);
}

TEST_F(QtChooserTest, TheFontChooserStartsFromTheHeldFontAndReportsTheChosenOne)
{
    values.fontName = "Liberation Serif";
    values.fontSize = 14;
    values.fontBold = true;
    whenShown<QFontDialog>([](QFontDialog &dialog) {
        const QFont offered = dialog.currentFont();
        EXPECT_EQ(offered.family(), "Liberation Serif");
        EXPECT_EQ(offered.pointSizeF(), 14);
        EXPECT_TRUE(offered.bold());
        // Differs from the held font in family, size and each style, bold included, which is left
        // off. A field that kept its old value would therefore show below.
        QFont chosen(QStringLiteral("Liberation Mono"));
        chosen.setPointSize(11);
        chosen.setItalic(true);
        chosen.setUnderline(true);
        chosen.setStrikeOut(true);
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    ASSERT_TRUE(chooser.show(ChooserAction::Font, values));
    EXPECT_EQ(values.fontName, "Liberation Mono");
    EXPECT_FLOAT_EQ(values.fontSize, 11);
    EXPECT_FALSE(values.fontBold);
    EXPECT_TRUE(values.fontItalic);
    EXPECT_TRUE(values.fontUnderline);
    EXPECT_TRUE(values.fontStrikethrough);
}

} // namespace

} // namespace tagwright
