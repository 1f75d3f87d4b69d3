// SPDX-License-Identifier: GPL-3.0-or-later
// Document > Encoding through the real window: reading a file again in another encoding,
// converting a changed text, and the status bar's way to the same choice.

#include "app/program.h"
#include "core/text_document.h"
#include "core/text_encoding.h"
#include "mainwindow/document_status_bar.h"
#include "mainwindow/main_window.h"
#include "platform/text_view.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

using namespace std::string_literals;
using enum TextEncoding;

constexpr auto kPage = "/docs/page.htm";

std::string utf16File(std::string_view utf8, TextEncoding encoding)
{
    std::string bytes(utf16Mark(encoding));
    appendUtf16(bytes, utf8, encoding);
    return bytes;
}

Command commandOf(TextEncoding encoding)
{
    switch (encoding) {
    case Utf8:
        return Command::EncodingUtf8;
    case Utf8WithMark:
        return Command::EncodingUtf8WithMark;
    case Latin1:
        return Command::EncodingLatin1;
    case Windows1252:
        return Command::EncodingWindows1252;
    case Utf16Le:
        return Command::EncodingUtf16Le;
    case Utf16Be:
        break;
    }
    return Command::EncodingUtf16Be;
}

class EncodingTest : public ::testing::Test, public ScriptedProgram {
protected:
    EncodingTest()
    {
        window.load({});
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.action(Command::StatusBar)->trigger();
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompts.answers.empty()) << "questions not asked";
        EXPECT_TRUE(chooser.choices.empty()) << "choosers not shown";
    }
    void open(const std::string &bytes)
    {
        files.files[kPage] = bytes;
        if (window.document().isTitled())
            prompts.answers.push_back(Answer::No);
        chooser.chooseFile(kPage);
        window.action(Command::Open)->trigger();
    }
    void choose(TextEncoding encoding) { window.action(commandOf(encoding))->trigger(); }
    void save() { window.action(Command::Save)->trigger(); }
    // An edit that leaves the text as it was, so that Save writes it.
    void touch()
    {
        QTest::keyClicks(&window.editor(), "X");
        QTest::keyClick(&window.editor(), Qt::Key_Backspace);
    }
    // The encoding as the window shows it: the status bar's field and the checked item.
    void expectShown(TextEncoding encoding)
    {
        EXPECT_EQ(window.text().fileEncoding(), encoding);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.documentStatusBar().texts()[2].toStdString(), encodingName(encoding));
        for (const TextEncoding each : {Utf8, Utf8WithMark, Latin1, Windows1252, Utf16Le, Utf16Be})
            EXPECT_EQ(window.action(commandOf(each))->isChecked(), each == encoding);
    }
    std::vector<std::string> told() const
    {
        std::vector<std::string> texts;
        for (const ScriptedPrompts::Asked &asked : prompts.asked) {
            if (asked.kind == "tell")
                texts.push_back(asked.text);
        }
        return texts;
    }

    MainWindow &window = main;
};

// Each encoding reads its file and writes it back byte for byte, whether Open found it or it
// was chosen for a file Open read in another.
TEST_F(EncodingTest, EachEncodingReadsAndWritesBackItsFileByteForByte)
{
    struct Row {
        const char *what;
        std::string file;
        TextEncoding opened; // what Open finds
        TextEncoding chosen;
        std::string text; // in the window, as UTF-8, once chosen
    };
    const Row rows[] = {
        {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC\r\n", Utf8, Utf8, "caf\xC3\xA9 \xE2\x82\xAC"},
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         Utf8WithMark, Utf8WithMark, "caf\xC3\xA9"},
        {"Latin-1", "caf\xE9 \x80\x81\xFF\r\n", Latin1, Latin1,
         "caf\xC3\xA9 \xC2\x80\xC2\x81\xC3\xBF"},
        {"Windows-1252 with its five undefined bytes", "caf\xE9 \x80\x81\x8D\x8F\x90\x9D\x9F\r\n",
         Latin1, Windows1252,
         "caf\xC3\xA9 \xE2\x82\xAC\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xC5\xB8"},
        {"UTF-16 LE", utf16File("caf\xC3\xA9 \xF0\x9F\x98\x80\r\n", Utf16Le), Utf16Le, Utf16Le,
         "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"UTF-16 BE", utf16File("caf\xC3\xA9\n", Utf16Be), Utf16Be, Utf16Be, "caf\xC3\xA9"},
        {"UTF-8 read as Latin-1", "caf\xC3\xA9\r\n", Utf8, Latin1, "caf\xC3\x83\xC2\xA9"},
        {"UTF-8 with BOM read as UTF-8", "\xEF\xBB\xBFX\n", Utf8WithMark, Utf8, "\xEF\xBB\xBFX"},
        {"ASCII read as Windows-1252", "<P>page\r\n", Utf8, Windows1252, "<P>page"},
        {"ASCII with a UTF-8 BOM read as Windows-1252", "\xEF\xBB\xBF<P>\n", Utf8WithMark,
         Windows1252, "\xC3\xAF\xC2\xBB\xC2\xBF<P>"},
        {"UTF-8 with BOM read as Windows-1252",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         Utf8WithMark, Windows1252,
         "\xC3\xAF\xC2\xBB\xC2\xBF"
         "caf\xC3\x83\xC2\xA9"},
        {"UTF-16 LE read as Windows-1252", utf16File("A\r\n", Utf16Le), Utf16Le, Windows1252,
         "\xC3\xBF\xC3\xBE"
         "A\0\r\0\n\0"s},
        {"UTF-16 BE read as Latin-1", utf16File("A\xC3\xA9\n", Utf16Be), Utf16Be, Latin1,
         "\xC3\xBE\xC3\xBF\0A\0\xC3\xA9\0"s},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        open(row.file);
        expectShown(row.opened);
        choose(row.chosen);
        expectShown(row.chosen);
        EXPECT_EQ(window.area().text().substr(0, row.text.size()), row.text);
        EXPECT_FALSE(window.area().isModified());
        EXPECT_TRUE(told().empty());
        touch();
        save();
        EXPECT_EQ(files.files[kPage], row.file);
    }
}

// A UTF-16 file read as UTF-8 holds bytes that are not UTF-8: refused with the line, the
// text and its file as they were. A mark chosen for a file without one is a change to save.
TEST_F(EncodingTest, AReadingThatDoesNotDecodeIsRefusedNamingTheLine)
{
    const std::string file = "one\r\ntwo\ncaf\xE9\r\n";
    open(file);
    choose(Utf8);
    EXPECT_EQ(told(), std::vector<std::string>{"The file cannot be read in UTF-8: line 3 holds "
                                               "bytes that are not UTF-8. Nothing was changed."});
    expectShown(Latin1);
    EXPECT_EQ(window.area().text(), "one\r\ntwo\ncaf\xC3\xA9");
    EXPECT_FALSE(window.area().isModified());
    touch();
    save();
    EXPECT_EQ(files.files[kPage], file);

    // Until the text changes, the next choice reads the file's own bytes again.
    open("A\0\r\0"s);
    choose(Utf16Le);
    expectShown(Utf16Le);
    EXPECT_EQ(window.area().text(), "A"); // the CR is the final break
    EXPECT_TRUE(window.area().isModified());
    choose(Utf8WithMark);
    EXPECT_EQ(window.area().text(), "A\0\r\0"s);
    EXPECT_TRUE(window.area().isModified());
    save();
    EXPECT_EQ(files.files[kPage], "\xEF\xBB\xBF"
                                  "A\0\r\0"s);
}

// A mark chosen for a UTF-8 file without one changes the file at the next save, so the text
// counts as modified; until something else changes, another choice reads the file's own
// bytes again, as if the mark had never been chosen.
TEST_F(EncodingTest, AMarkTheFileLacksIsAChangeThatTheNextChoiceForgets)
{
    const std::string file = "caf\xC3\xA9 \xC2\x80\r\n";
    struct Row {
        TextEncoding then;
        std::string text;
    };
    const Row rows[] = {
        {Utf8, "caf\xC3\xA9 \xC2\x80"},
        {Latin1, "caf\xC3\x83\xC2\xA9 \xC3\x82\xC2\x80"},
        {Windows1252, "caf\xC3\x83\xC2\xA9 \xC3\x82\xE2\x82\xAC"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(encodingName(row.then));
        open(file);
        choose(Utf8WithMark);
        expectShown(Utf8WithMark);
        EXPECT_EQ(window.area().text(), "caf\xC3\xA9 \xC2\x80");
        EXPECT_TRUE(window.area().isModified());
        EXPECT_EQ(window.area().contents().value_or("") + window.document().finalBreak(),
                  "\xEF\xBB\xBF" + file);
        choose(row.then);
        expectShown(row.then);
        EXPECT_EQ(window.area().text(), row.text);
        EXPECT_FALSE(window.area().isModified());
        EXPECT_FALSE(window.text().canUndo());
        EXPECT_EQ(window.area().contents().value_or("") + window.document().finalBreak(), file);
        EXPECT_EQ(files.files[kPage], file);
    }
    open(file);
    choose(Utf8WithMark);
    save();
    EXPECT_EQ(files.files[kPage], "\xEF\xBB\xBF" + file);
    EXPECT_TRUE(told().empty());
}

// Choosing an encoding for an unchanged text reads what was read again: nothing is written,
// and the file keeps its bytes and its identity (its time of change among them).
TEST_F(EncodingTest, ReadingAgainChangesNothingOnDisk)
{
    struct Row {
        std::string file;
        std::vector<TextEncoding> chosen;
    };
    const Row rows[] = {
        {"caf\xC3\xA9 \xC2\x80\r\n", {Latin1, Windows1252, Utf8, Latin1}},
        {utf16File("caf\xC3\xA9\r\n", Utf16Le), {Windows1252, Latin1, Utf16Le}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.file));
        open(row.file);
        const std::optional<FileIdentity> identity = files.identity(kPage);
        const std::size_t writes = files.written.size();
        for (const TextEncoding encoding : row.chosen) {
            choose(encoding);
            EXPECT_EQ(window.text().fileEncoding(), encoding);
            EXPECT_EQ(window.area().contents().value_or("") + window.document().finalBreak(),
                      row.file);
            EXPECT_EQ(files.files[kPage], row.file);
            EXPECT_EQ(files.identity(kPage), identity);
            EXPECT_EQ(files.written.size(), writes);
            EXPECT_FALSE(window.area().isModified());
            EXPECT_FALSE(window.text().canUndo());
        }
    }
    EXPECT_TRUE(told().empty());
}

// Read again in another encoding, the text keeps the caret on its line and the view on its
// lines: the bytes' offsets change with the encoding, their lines do not.
TEST_F(EncodingTest, ReadingAgainKeepsTheCaretsLine)
{
    std::string file;
    for (int line = 0; line < 300; ++line)
        file += "<P>caf\xC3\xA9 " + std::to_string(line) + "</P>\r\n";
    open(file);
    TextView &view = window.editor();
    const std::size_t line200 = file.find("caf\xC3\xA9 200");
    view.select(line200 + 9, line200 + 9);
    const std::size_t top = view.topPlace().line;
    ASSERT_GT(top, 100u);
    for (const TextEncoding encoding : {Latin1, Windows1252, Utf8}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        choose(encoding);
        EXPECT_EQ(window.text().fileEncoding(), encoding);
        const TextBuffer &buffer = window.text().buffer();
        EXPECT_EQ(view.caret(), buffer.lineStart(200));
        EXPECT_EQ(view.topPlace().line, top);
    }
}

// A changed text that a character keeps out of the encoding is left as it was, its history
// too, and the message names the character and its line.
TEST_F(EncodingTest, ARefusedConversionChangesNothingAndNamesTheLineAndCharacter)
{
    open("a\r\nb\nc \xC4\x80 \xE2\x82\xAC\r\n");
    QTest::keyClicks(&window.editor(), "X");
    struct Row {
        TextEncoding encoding;
        std::string message;
    };
    const Row rows[] = {
        {Latin1, "The text cannot be stored in Latin-1: the character \"\xC4\x80\" (U+0100) "
                 "on line 3 has no place in it. Nothing was changed."},
        {Windows1252, "The text cannot be stored in Windows-1252: the character \"\xC4\x80\" "
                      "(U+0100) on line 3 has no place in it. Nothing was changed."},
    };
    for (const Row &row : rows) {
        prompts.asked.clear();
        choose(row.encoding);
        EXPECT_EQ(told(), std::vector<std::string>{row.message});
        expectShown(Utf8);
        EXPECT_EQ(window.area().text(), "Xa\r\nb\nc \xC4\x80 \xE2\x82\xAC");
    }
    window.action(Command::Undo)->trigger();
    EXPECT_EQ(window.area().text(), "a\r\nb\nc \xC4\x80 \xE2\x82\xAC");
    EXPECT_FALSE(window.text().canUndo());
}

// A conversion is one undo step: undo takes the encoding back, the final break's too, and
// Save writes what the encoding shown says.
TEST_F(EncodingTest, UndoTakesAConversionBack)
{
    struct Row {
        std::string file;
        TextEncoding chosen;
        std::string converted; // what Save writes after the conversion
        std::string undone;    // what Save writes after its undo
    };
    const Row rows[] = {
        {"caf\xC3\xA9\r\n", Utf16Be, utf16File("Xcaf\xC3\xA9\r\n", Utf16Be), "Xcaf\xC3\xA9\r\n"},
        {"\r\ncaf\xE9\n", Windows1252, "X\r\ncaf\xE9\n", "X\r\ncaf\xE9\n"},
        {utf16File("caf\xC3\xA9\n", Utf16Le), Latin1, "Xcaf\xE9\n",
         utf16File("Xcaf\xC3\xA9\n", Utf16Le)},
        {"caf\xC3\xA9", Utf8WithMark, "\xEF\xBB\xBFXcaf\xC3\xA9", "Xcaf\xC3\xA9"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.file));
        open(row.file);
        const TextEncoding opened = window.text().fileEncoding();
        QTest::keyClicks(&window.editor(), "X");
        const std::string text = window.area().text();
        choose(row.chosen);
        expectShown(row.chosen);
        EXPECT_EQ(window.area().text(), text);
        save();
        EXPECT_EQ(files.files[kPage], row.converted);

        window.action(Command::Undo)->trigger();
        expectShown(opened);
        EXPECT_EQ(window.area().text(), text);
        save();
        EXPECT_EQ(files.files[kPage], row.undone);

        window.action(Command::Redo)->trigger();
        expectShown(row.chosen);
        save();
        EXPECT_EQ(files.files[kPage], row.converted);
    }
    EXPECT_TRUE(told().empty());
}

// A click on the status bar's encoding opens Document > Encoding's menu at the field.
TEST_F(EncodingTest, TheStatusBarsEncodingOpensTheSameChoice)
{
    auto *field = window.documentStatusBar().findChild<QLabel *>(QStringLiteral("lblEncoding"));
    ASSERT_NE(field, nullptr);
    auto *menu = window.findChild<QMenu *>(QStringLiteral("mnuEncoding"));
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    const QRect at = field->rect().translated(field->mapToGlobal(QPoint(0, 0)));
    EXPECT_LE(std::abs(menu->geometry().bottom() - at.top()), 2 * at.height());
    EXPECT_LE(menu->geometry().left(), at.right());
    EXPECT_GE(menu->geometry().right(), at.left());
    QAction *utf16 = window.action(Command::EncodingUtf16Le);
    ASSERT_TRUE(menu->actions().contains(utf16));
    menu->hide();
    utf16->trigger();
    expectShown(Utf16Le);
}

} // namespace

} // namespace tagwright
