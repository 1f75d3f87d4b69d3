// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display_commands.h"
#include "core/recent_files.h"
#include "tests/support/file_commands_rig.h"
#include "tests/support/memory_file_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tagwright {

namespace {

using namespace std::string_literals;

using Asked = ScriptedPrompts::Asked;

// Spelt out here rather than taken from the program, so that a change to them shows.
constexpr std::string_view kFilters = "All Files (*.*)|*.*|"
                                      "HTML Files (*.htm);(*.html)|*.htm;*.html|"
                                      "Text Files (*.txt)|*.txt|";

// Fixture for the commands that work on the document's own file. The rig connects them to a store
// in memory and to scripted prompts and choosers, so a test queues the user's replies before it
// runs a command and reads the records afterwards.
class FileCommandsTest : public ::testing::Test, protected FileCommandsRig<MemoryFileStore> {
protected:
    void TearDown() override
    {
        // Every file chooser opens on the document filters' HTML entry, and every scripted
        // step was taken.
        for (const ScriptedChooser::Shown &shown : chooser.shown) {
            EXPECT_EQ(shown.values.filter, kFilters);
            EXPECT_EQ(shown.values.filterIndex, 2);
        }
        EXPECT_TRUE(prompts.answers.empty()) << "questions not asked";
        EXPECT_TRUE(chooser.choices.empty()) << "choosers not shown";
    }

    // Builds the record a question should leave, so that whole lists of prompts can be compared,
    // buttons included.
    Asked question(std::string_view text, std::string_view title, QuestionButtons buttons)
    {
        return {"ask", std::string(text), std::string(title), buttons};
    }
    // The counterpart for a plain message. It names no buttons, so that field keeps its default.
    Asked told(std::string_view text, std::string_view title)
    {
        return {"tell", std::string(text), std::string(title)};
    }
    // A titled document the user has typed into.
    void startTitled(std::string_view path, std::string_view text)
    {
        document.setDocumentFile(std::string(path));
        area.setText(text);
        // The caret goes behind the text, so the "!" is inserted there as an edit: "body" becomes
        // "body!", which is the content the tests look for after a save.
        area.select(text.size(), 0);
        area.setSelectedText("!");
    }
};

// --- The question flows of New, Default Template, Open and Exit ---

enum class Flow { New, DefaultTemplate, Open, Exit };
// Template is the default text just loaded and not touched, which some commands treat differently
// from text the user has typed.
enum class Start { Empty, Template, Typed };
// What the Save As that a Yes runs meets.
enum class SaveAsMeets { NotRun, Writes, Cancel, Fails };
// What is left in the window. Template means the default text with the title back to its default,
// and TemplateSameTitle means the default text under whatever title stood there before. Emptied
// leaves neither text nor path.
enum class Outcome { Kept, Template, TemplateSameTitle, Opened, Emptied };

// One command run from one starting state, with the user's replies and the expected end. The table
// below lists these, and the test after it turns each row into calls and checks.
struct FlowRow {
    const char *name;
    Flow flow;
    // A titled row gets a path without a file behind it, so nothing is read or written to set it
    // up.
    bool titled;
    Start start;
    std::optional<Answer> answer;
    SaveAsMeets saveAs;
    std::string_view askedTitle; // empty when nothing is asked
    // Compared only when askedTitle is filled. Rows without a question still have to put something
    // here to reach the fields after it.
    QuestionButtons buttons;
    Outcome outcome;
    bool goesOn; // what the command returns
};

constexpr auto kYesNoCancel = QuestionButtons::YesNoCancel;
constexpr auto kYesNo = QuestionButtons::YesNo;
// An empty optional for the rows in which no question appears, so that no answer is queued.
constexpr std::optional<Answer> kNoAnswer;

// New, Default Template and Exit ask as soon as there is text, even an untouched template. Open
// leaves an untouched untitled one alone but asks about it once it is titled. A Yes runs Save As
// for titled documents too, and a save that is cancelled or fails stops the command and keeps text
// and title. Exit offers no Cancel, so a Save As that does not write is what keeps the editor open
// there.
const FlowRow kFlows[] = {
    {"NewEmptyUntitled", Flow::New, false, Start::Empty, kNoAnswer, SaveAsMeets::NotRun, "",
     kYesNoCancel, Outcome::TemplateSameTitle, true},
    {"NewEmptyTitledKeepsTitle", Flow::New, true, Start::Empty, kNoAnswer, SaveAsMeets::NotRun, "",
     kYesNoCancel, Outcome::TemplateSameTitle, true},
    {"NewYesSaved", Flow::New, true, Start::Typed, Answer::Yes, SaveAsMeets::Writes, "Save?",
     kYesNoCancel, Outcome::Template, true},
    {"NewUntouchedTemplateAsks", Flow::New, false, Start::Template, Answer::Yes,
     SaveAsMeets::Writes, "Save?", kYesNoCancel, Outcome::Template, true},
    {"NewYesSaveCancelled", Flow::New, true, Start::Typed, Answer::Yes, SaveAsMeets::Cancel,
     "Save?", kYesNoCancel, Outcome::Kept, false},
    {"NewYesSaveFailed", Flow::New, false, Start::Typed, Answer::Yes, SaveAsMeets::Fails, "Save?",
     kYesNoCancel, Outcome::Kept, false},
    {"NewNo", Flow::New, true, Start::Typed, Answer::No, SaveAsMeets::NotRun, "Save?", kYesNoCancel,
     Outcome::Template, true},
    {"NewCancel", Flow::New, true, Start::Typed, Answer::Cancel, SaveAsMeets::NotRun, "Save?",
     kYesNoCancel, Outcome::Kept, false},

    {"TemplateEmptyKeepsTitle", Flow::DefaultTemplate, true, Start::Empty, kNoAnswer,
     SaveAsMeets::NotRun, "", kYesNoCancel, Outcome::TemplateSameTitle, true},
    {"TemplateCancel", Flow::DefaultTemplate, true, Start::Typed, Answer::Cancel,
     SaveAsMeets::NotRun, "Save?", kYesNoCancel, Outcome::Kept, false},
    {"TemplateNo", Flow::DefaultTemplate, false, Start::Typed, Answer::No, SaveAsMeets::NotRun,
     "Save?", kYesNoCancel, Outcome::Template, true},
    {"TemplateYesSaved", Flow::DefaultTemplate, true, Start::Typed, Answer::Yes,
     SaveAsMeets::Writes, "Save?", kYesNoCancel, Outcome::Template, true},
    {"TemplateYesSaveFailed", Flow::DefaultTemplate, true, Start::Typed, Answer::Yes,
     SaveAsMeets::Fails, "Save?", kYesNoCancel, Outcome::Kept, false},

    {"OpenUntitledUntouched", Flow::Open, false, Start::Template, kNoAnswer, SaveAsMeets::NotRun,
     "", kYesNoCancel, Outcome::Opened, true},
    {"OpenUntitledEmpty", Flow::Open, false, Start::Empty, kNoAnswer, SaveAsMeets::NotRun, "",
     kYesNoCancel, Outcome::Opened, true},
    {"OpenUntitledTypedYes", Flow::Open, false, Start::Typed, Answer::Yes, SaveAsMeets::Writes,
     "Opening New Document", kYesNoCancel, Outcome::Opened, true},
    {"OpenUntitledTypedNo", Flow::Open, false, Start::Typed, Answer::No, SaveAsMeets::NotRun,
     "Opening New Document", kYesNoCancel, Outcome::Opened, true},
    {"OpenTitledUntouchedAsks", Flow::Open, true, Start::Template, Answer::No, SaveAsMeets::NotRun,
     "Opening New Document", kYesNoCancel, Outcome::Opened, true},
    {"OpenTitledCancel", Flow::Open, true, Start::Typed, Answer::Cancel, SaveAsMeets::NotRun,
     "Opening New Document", kYesNoCancel, Outcome::Kept, false},
    {"OpenTitledYesSaveCancelled", Flow::Open, true, Start::Typed, Answer::Yes, SaveAsMeets::Cancel,
     "Opening New Document", kYesNoCancel, Outcome::Kept, false},
    {"OpenTitledYesSaveFailed", Flow::Open, true, Start::Typed, Answer::Yes, SaveAsMeets::Fails,
     "Opening New Document", kYesNoCancel, Outcome::Kept, false},

    {"ExitEmpty", Flow::Exit, true, Start::Empty, kNoAnswer, SaveAsMeets::NotRun, "", kYesNo,
     Outcome::Kept, true},
    {"ExitUntouchedTemplateYes", Flow::Exit, false, Start::Template, Answer::Yes,
     SaveAsMeets::Writes, "Save?", kYesNo, Outcome::Emptied, true},
    {"ExitNo", Flow::Exit, true, Start::Typed, Answer::No, SaveAsMeets::NotRun, "Save?", kYesNo,
     Outcome::Emptied, true},
    {"ExitYesSaveCancelledStays", Flow::Exit, true, Start::Typed, Answer::Yes, SaveAsMeets::Cancel,
     "Save?", kYesNo, Outcome::Kept, false},
    {"ExitYesSaveFailedStays", Flow::Exit, false, Start::Typed, Answer::Yes, SaveAsMeets::Fails,
     "Save?", kYesNo, Outcome::Kept, false},
};

// googletest finds this through the argument's type and prints the row's name in its messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const FlowRow &row, std::ostream *os)
{
    *os << row.name;
}

// Adds the row parameter to the common fixture, whose TearDown then also checks that each row's
// replies were used up.
class FileCommandFlows : public FileCommandsTest, public ::testing::WithParamInterface<FlowRow> {};

// Runs in four stages: the document is set up, the replies are queued, the command runs once, and
// the prompts, the store and the document are compared with the row.
TEST_P(FileCommandFlows, AskWhatTheyShouldAndLoseNothing)
{
    const FlowRow &row = GetParam();
    if (row.titled)
        document.setDocumentFile("/docs/old.htm");
    switch (row.start) {
    case Start::Empty:
        area.setText("");
        break;
    case Start::Template:
        document.loadTemplate();
        break;
    case Start::Typed:
        area.setText("typed");
        area.select(5, 0);
        area.setSelectedText("!");
        break;
    }
    // Taken before the command runs, since that may replace both. The Kept rows and the check of
    // the saved bytes compare with these copies.
    const std::string text = area.text();
    const std::string title = document.title();

    files.files["/docs/other.htm"] = "other\r\n";
    // A path listed in failures makes the store refuse it with this reason, which then has to show
    // up word for word in the message.
    files.failures["/docs/locked.htm"] = "Permission denied";
    if (row.answer)
        prompts.answers.push_back(*row.answer);
    // Where Save As is not expected, no step is queued, so the script matches the choosers that
    // should appear.
    switch (row.saveAs) {
    case SaveAsMeets::NotRun:
        break;
    case SaveAsMeets::Writes:
        chooser.chooseFile("/docs/saved.htm");
        break;
    case SaveAsMeets::Cancel:
        chooser.cancel();
        break;
    case SaveAsMeets::Fails:
        chooser.chooseFile("/docs/locked.htm");
        break;
    }
    // Must be queued after the Save As step, because choosers take their steps in order. In
    // OpenUntitledTypedYes the first showing picks the file to save and the second the file to
    // open.
    if (row.outcome == Outcome::Opened)
        chooser.chooseFile("/docs/other.htm");

    bool result = false;
    switch (row.flow) {
    case Flow::New:
        result = commands.newDocument();
        break;
    case Flow::DefaultTemplate:
        result = commands.defaultTemplate();
        break;
    case Flow::Open:
        result = commands.open();
        break;
    case Flow::Exit:
        result = commands.exit();
        break;
    }
    EXPECT_EQ(result, row.goesOn);

    // A failed save leaves two records, the question and then the message. A cancelled one leaves
    // just the question, since the user knows already.
    std::vector<Asked> asked;
    if (!row.askedTitle.empty())
        asked.push_back(question("Do you want to save?", row.askedTitle, row.buttons));
    if (row.saveAs == SaveAsMeets::Fails)
        asked.push_back(told("Cannot save \"/docs/locked.htm\": Permission denied", "Save"));
    EXPECT_EQ(prompts.asked, asked);

    // The bytes are compared with the text from before the command, because the editing area may
    // hold the template or another file by now. Typed text arrives as "typed!\r\n".
    if (row.saveAs == SaveAsMeets::Writes) {
        EXPECT_EQ(files.written, std::vector<std::string>{"/docs/saved.htm"});
        EXPECT_EQ(files.files["/docs/saved.htm"], text + "\r\n");
    } else {
        // This covers the failed save too: a refused write must leave no entry here.
        EXPECT_TRUE(files.written.empty());
    }

    // Every outcome checks text and title together, so a command that changes one and forgets the
    // other is caught.
    switch (row.outcome) {
    case Outcome::Kept:
        EXPECT_EQ(area.text(), text);
        EXPECT_EQ(document.title(), title);
        break;
    case Outcome::Template:
        EXPECT_EQ(area.text(), kDefaultTemplate);
        EXPECT_EQ(document.title(), "Tagwright ");
        break;
    case Outcome::TemplateSameTitle:
        EXPECT_EQ(area.text(), kDefaultTemplate);
        EXPECT_EQ(document.title(), title);
        break;
    case Outcome::Opened:
        EXPECT_EQ(area.text(), "other");
        EXPECT_EQ(document.title(), "Tagwright /docs/other.htm");
        EXPECT_EQ(document.documentPath(), "/docs/other.htm");
        break;
    case Outcome::Emptied:
        EXPECT_EQ(area.text(), "");
        EXPECT_EQ(document.title(), "Tagwright ");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Flows, FileCommandFlows, ::testing::ValuesIn(kFlows),
                         [](const auto &test) { return std::string(test.param.name); });

// --- Save and Save As ---

struct OverwriteRow {
    std::optional<std::string> existing; // the chosen file's bytes; nullopt when it is new
    std::optional<Answer> answer;        // to "Overwrite File?", when it is asked
    bool written;
};

// The limit lies at two bytes: an empty file or a single "x" is replaced without a question, while
// a lone "\r\n" is already asked about. A No must keep the old bytes and the old title.
TEST_F(FileCommandsTest, SaveAsAsksBeforeOverwritingFilesOfTwoBytesOrMore)
{
    const OverwriteRow rows[] = {
        {std::nullopt, std::nullopt, true}, {"", std::nullopt, true},
        {"x", std::nullopt, true},          {"\r\n", Answer::Yes, true},
        {"xy", Answer::No, false},          {std::string(100000, 'z'), Answer::No, false},
    };
    // All rows run in one fixture, so each round has to undo what the last one left: the target
    // file, the title and the list of prompts.
    for (const OverwriteRow &row : rows) {
        SCOPED_TRACE(row.existing ? "existing of " + std::to_string(row.existing->size()) : "new");
        // Puts the old path back after a round that wrote, so that a refused overwrite can be seen
        // to keep it.
        startTitled("/docs/old.htm", "body");
        files.files.erase("/docs/target.htm");
        if (row.existing)
            files.files["/docs/target.htm"] = *row.existing;
        if (row.answer)
            prompts.answers.push_back(*row.answer);
        prompts.asked.clear();
        chooser.chooseFile("/docs/target.htm");

        EXPECT_EQ(commands.saveAs(), row.written);
        std::vector<Asked> asked;
        if (row.answer)
            asked.push_back(question("Overwrite File?", "Overwrite", QuestionButtons::YesNo));
        EXPECT_EQ(prompts.asked, asked);
        EXPECT_EQ(chooser.shown.back().action, ChooserAction::Save);
        // existing is read only when nothing was written, and each such row has a file. A new file
        // has no bytes to fall back on, so a row that is both new and unwritten must not be added.
        EXPECT_EQ(files.files["/docs/target.htm"], row.written ? "body!\r\n" : *row.existing);
        EXPECT_EQ(document.title(),
                  row.written ? "Tagwright /docs/target.htm" : "Tagwright /docs/old.htm");
    }
}

// The title decides the way: a path in it is written to directly, and without one the chooser has
// to supply it and the title takes it over.
TEST_F(FileCommandsTest, SaveWritesATitledDocumentInPlaceAndAnUntitledOneThroughSaveAs)
{
    startTitled("/docs/a.htm", "text");
    EXPECT_TRUE(commands.save());
    EXPECT_EQ(files.files["/docs/a.htm"], "text!\r\n");
    EXPECT_TRUE(chooser.shown.empty());
    EXPECT_EQ(document.title(), "Tagwright /docs/a.htm");

    // Drops the path from the first half, so the next save has no file of its own and must go
    // through the chooser.
    document.resetDocument();
    area.setText("fresh");
    chooser.chooseFile("/docs/b.htm");
    EXPECT_TRUE(commands.save());
    ASSERT_EQ(chooser.shown.size(), 1u);
    EXPECT_EQ(chooser.shown[0].action, ChooserAction::Save);
    EXPECT_EQ(files.files["/docs/b.htm"], "fresh\r\n");
    EXPECT_EQ(document.title(), "Tagwright /docs/b.htm");
    EXPECT_TRUE(prompts.asked.empty());
}

// The failure is the user's news and gets one message. The cancel is the user's own doing and gets
// none.
TEST_F(FileCommandsTest, AFailedOrCancelledSaveTellsOnceAndChangesNothing)
{
    startTitled("/docs/a.htm", "text");
    files.failures["/docs/a.htm"] = "Read-only file system";
    EXPECT_FALSE(commands.save());
    EXPECT_EQ(prompts.asked, std::vector<Asked>{told(
                                 "Cannot save \"/docs/a.htm\": Read-only file system", "Save")});

    // Clears the first half's message, so the check below sees only what the cancelled Save As
    // adds.
    prompts.asked.clear();
    chooser.cancel();
    EXPECT_FALSE(commands.saveAs());
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(files.written.empty());
    EXPECT_EQ(area.text(), "text!");
    EXPECT_EQ(document.title(), "Tagwright /docs/a.htm");
}

// The chooser keeps its values between showings. The name is meant to carry over, but the filter
// index has to be set again each time or the user's last pick would remain.
TEST_F(FileCommandsTest, TheChooserStartsFromItsLastNameButAlwaysOnTheHtmlFilter)
{
    document.loadTemplate();
    // The user picks the text-file filter and a name.
    chooser.choices.emplace_back([](ChooserValues &values) {
        // The index counts from one, so 3 is the text-file entry and 2 the HTML entry that the
        // next showing must be back on.
        values.filterIndex = 3;
        values.fileName = "/docs/notes.txt";
    });
    ASSERT_TRUE(commands.saveAs());
    prompts.answers.push_back(Answer::No); // titled now, so Open asks first
    chooser.cancel();
    EXPECT_FALSE(commands.open());
    ASSERT_EQ(chooser.shown.size(), 2u);
    EXPECT_EQ(chooser.shown[1].action, ChooserAction::Open);
    // The values recorded here are those the chooser opened with, so this is the name left by Save
    // As and not a new choice.
    EXPECT_EQ(chooser.shown[1].values.fileName, "/docs/notes.txt");
    // TearDown checks the filter list and the index of both showings. The cancelled Open
    // read nothing, though the chooser still holds a name.
    EXPECT_EQ(area.text(), kDefaultTemplate);
    EXPECT_EQ(document.title(), "Tagwright /docs/notes.txt");
}

// The file is simply not in the store. The read has to succeed before the document is touched,
// otherwise the template and title checked below would be gone.
TEST_F(FileCommandsTest, AFileThatCannotBeReadIsToldAndTheDocumentStays)
{
    document.loadTemplate();
    chooser.chooseFile("/docs/missing.htm");
    EXPECT_FALSE(commands.open());
    EXPECT_EQ(prompts.asked,
              std::vector<Asked>{
                  told("Cannot open \"/docs/missing.htm\": No such file or directory", "Open")});
    EXPECT_EQ(area.text(), kDefaultTemplate);
    EXPECT_EQ(document.title(), "Tagwright ");
}

// Covers the order of the two steps. If the values were filled in first, the finished sentence
// would match no entry in a translation table.
TEST_F(FileCommandsTest, AMessageIsTranslatedWholeBeforeItsValuesAreFilledIn)
{
    // A translation may put the values in another order; a value that looks like a
    // placeholder stays as it is.
    commands.translateWith([](std::string_view text) {
        // Receives the pattern with its placeholders still in it and swaps their order. Other
        // texts pass through unchanged.
        return text == "Cannot open \"%1\": %2" ? std::string("%2 (%1)") : std::string(text);
    });
    document.loadTemplate();
    // The path itself contains "%2". Replacing %1 first and then searching the result for %2 would
    // put the reason into the path as well, so both values have to be filled in a single pass.
    chooser.chooseFile("/docs/%2.htm");
    EXPECT_FALSE(commands.open());
    EXPECT_EQ(prompts.asked,
              std::vector<Asked>{told("No such file or directory (/docs/%2.htm)", "Open")});
}

// --- Bytes in, bytes out ---

TEST_F(FileCommandsTest, TheFinalBreakIsTakenOffAndWrittenBack)
{
    // The file's bytes beside the text the editor should show for them. Saving that text unchanged
    // must give back the bytes.
    struct Row {
        std::string file;
        std::string text; // as shown
    };
    // At most one break is taken off, be it CR LF, LF or CR. In "x\n\r" the last break is the lone
    // CR, so "x\n" stays, and in "\r\n\r\n" one of the two pairs remains. A file without a final
    // break must not gain one. The row with a NUL gives its length, since a plain literal would
    // end at that byte.
    const Row rows[] = {
        {"", ""},
        {"x", "x"},
        {"x\r\n", "x"},
        {"x\n", "x"},
        {"x\r", "x"},
        {"x\n\r", "x\n"},
        {"\r\n\r\n", "\r\n"},
        {"a\rb\nc\r\n\n", "a\rb\nc\r\n"},
        {std::string("nul\0\x1A\r\n", 7), std::string("nul\0\x1A", 5)},
        {"caf\xE9\n", "caf\xC3\xA9"},
        // UTF-16, whose breaks are two bytes each.
        {"\xFF\xFEx\0\r\0\n\0"s, "x"},
        {"\xFE\xFF\0x\0\n\0\n"s, "x\n"},
        {"\xFF\xFEy\0\r\0"s, "y"},
    };
    // Each round opens the same path with new bytes and saves at once, so whatever was remembered
    // about the last file has to be replaced by the next open.
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.file));
        files.files["/docs/f.htm"] = row.file;
        chooser.chooseFile("/docs/f.htm");
        // The first round starts untitled and empty and is not asked about. Later rounds carry the
        // title of the round before, so Open asks and needs an answer.
        if (document.isTitled())
            prompts.answers.push_back(Answer::No);
        ASSERT_TRUE(commands.open());
        EXPECT_EQ(area.text(), row.text);
        // Cleared so that the comparison below proves exactly one write, made by this round's
        // save.
        files.written.clear();
        ASSERT_TRUE(commands.save());
        EXPECT_EQ(files.written, std::vector<std::string>{"/docs/f.htm"});
        // Proves that the kind of break and the encoding survive: "caf\xE9\n" is shown as UTF-8
        // but goes back as the one byte 0xE9, and UTF-16 files regain their byte order mark.
        EXPECT_EQ(files.files["/docs/f.htm"], row.file);
    }
    // A new document ends with CR LF.
    prompts.answers.push_back(Answer::No);
    // The last file still fills the window with "y", so New asks first, and the No queued above
    // answers it.
    ASSERT_TRUE(commands.newDocument());
    chooser.chooseFile("/docs/new.htm");
    ASSERT_TRUE(commands.save());
    // The last row was UTF-16 with a lone CR at its end. The plain template with CR LF here shows
    // that a new document inherits neither.
    EXPECT_EQ(files.files["/docs/new.htm"], std::string(kDefaultTemplate) + "\r\n");
}

// A file that is not UTF-8 is kept in an encoding with one byte for each character, and the euro
// sign has no place in it. The save must refuse as a whole, since writing a substitute would lose
// what the user typed.
TEST_F(FileCommandsTest, ACharacterASingleByteFileCannotHoldStopsTheSave)
{
    const std::string file = "caf\xE9\r\nline two\rthree: \r\n";
    files.files["/docs/latin.htm"] = file;
    chooser.chooseFile("/docs/latin.htm");
    ASSERT_TRUE(commands.open());
    // Positions count bytes of the UTF-8 text, so size() is the place right behind the last
    // character.
    area.select(area.text().size(), 0);
    area.setSelectedText("\xE2\x82\xAC"); // the euro sign, typed after "three: "

    EXPECT_FALSE(commands.save());
    EXPECT_EQ(prompts.asked,
              std::vector<Asked>{told("Cannot save \"/docs/latin.htm\": the character "
                                      "\"\xE2\x82\xAC\" (U+20AC) on line 3 does not fit this "
                                      "document's one-byte-per-character encoding, kept from a "
                                      "file that was not UTF-8. Nothing was written; replace the "
                                      "character, then save again.",
                                      "Save")});
    // The file keeps its former bytes, which shows that the check comes before the write and not
    // halfway through it.
    EXPECT_EQ(files.files["/docs/latin.htm"], file);
    EXPECT_TRUE(files.written.empty());
    EXPECT_EQ(area.text(), "caf\xC3\xA9\r\nline two\rthree: \xE2\x82\xAC");

    // Exit's "Yes, save" meets the same refusal and stays in the editor.
    prompts.answers.push_back(Answer::Yes);
    // Exit's save goes through the chooser. Picking another path does not help, because the
    // encoding belongs to the document and not to the name it is saved under.
    chooser.chooseFile("/docs/elsewhere.htm");
    EXPECT_FALSE(commands.exit());
    EXPECT_TRUE(files.written.empty());

    // With the character gone the bytes go back as they came, in the file's own encoding.
    area.select(area.text().size() - 3, 3);
    // The euro sign takes three bytes in UTF-8, hence the selection of the last three. It is
    // replaced by U+00E8, which fits and is written as the single byte 0xE8.
    area.setSelectedText("\xC3\xA8");
    ASSERT_TRUE(commands.save());
    EXPECT_EQ(files.files["/docs/latin.htm"], "caf\xE9\r\nline two\rthree: \xE8\r\n");
}

// --- Print ---

TEST_F(FileCommandsTest, PrintSendsTheWholeTextOrSaysWhyNot)
{
    // The text holds no final break, and none is added for the printer as it would be for a file.
    area.setText("one\r\ntwo");
    EXPECT_TRUE(commands.print());
    EXPECT_EQ(printer.printed, std::vector<std::string>{"one\r\ntwo"});
    EXPECT_TRUE(prompts.asked.empty());

    // The printer's reason is put behind "Cannot print: ", and the command reports false.
    printer.failure = "No printer is available.";
    EXPECT_FALSE(commands.print());
    EXPECT_EQ(prompts.asked,
              std::vector<Asked>{told("Cannot print: No printer is available.", "Print")});
    EXPECT_EQ(area.text(), "one\r\ntwo");
}

// --- Print without a printer, Print Preview and Export as PDF ---

constexpr std::string_view kPdfFilters = "All Files (*.*)|*.*|PDF Files (*.pdf)|*.pdf|";
// Asked in place of an error when there is no printer at all. A printer that exists and fails gets
// the message instead.
constexpr std::string_view kNoPrinterQuestion =
    "No printer is available. Export the text as a PDF file instead?";

// A font a look reports, as the editing area's would.
class FixedLook final : public EditingAreaLook {
public:
    // Differs from a default FontSetting, so a test can tell whether the pages took this font or
    // kept the default.
    FontSetting font() const override { return {"DejaVu Sans Mono", 11, true}; }
    void setFont(const FontSetting &) override {}
    void setTextColor(std::uint32_t) override {}
    void setBackgroundColor(std::uint32_t) override {}
};

// Uses the same rig but not FileCommandsTest, because the choosers shown here must be Save
// choosers with the PDF filters, which the other TearDown would reject.
class PdfCommandsTest : public ::testing::Test, protected FileCommandsRig<MemoryFileStore> {
protected:
    void TearDown() override
    {
        for (const ScriptedChooser::Shown &shown : chooser.shown) {
            EXPECT_EQ(shown.action, ChooserAction::Save);
            EXPECT_EQ(shown.values.filter, kPdfFilters);
            EXPECT_EQ(shown.values.filterIndex, 2);
        }
        EXPECT_TRUE(prompts.answers.empty()) << "questions not asked";
        EXPECT_TRUE(chooser.choices.empty()) << "choosers not shown";
    }
};

// The first Print is declined and the second accepted. Only the second succeeds, and its result is
// that of the export.
TEST_F(PdfCommandsTest, PrintWithoutAPrinterOffersThePdfInstead)
{
    printer.hasPrinter = false;
    area.setText("one\r\ntwo");
    // One answer for each call to print(), used in this order.
    prompts.answers = {Answer::No, Answer::Yes};
    chooser.chooseFile("/out/one.pdf");

    EXPECT_FALSE(commands.print());
    EXPECT_TRUE(commands.print());
    const Asked offer{"ask", std::string(kNoPrinterQuestion), "Print", QuestionButtons::YesNo};
    EXPECT_EQ(prompts.asked, (std::vector<Asked>{offer, offer}));
    EXPECT_TRUE(printer.printed.empty());
    // The PDF receives the text that Print would have sent, and the declined call leaves no export
    // behind.
    EXPECT_EQ(printer.exported,
              std::vector<RecordingPrinter::Exported>({{"/out/one.pdf", "one\r\ntwo"}}));
}

// The pages are titled with the last part of the path, "index.htm", not with the whole path or the
// window title.
TEST_F(PdfCommandsTest, ThePagesNameTheFileAndTakeTheEditingAreasFont)
{
    FixedLook look;
    document.setDocumentFile("/docs/site/index.htm");
    area.setText("text");
    EXPECT_TRUE(commands.printPreview());
    EXPECT_EQ(printer.previewed, std::vector<std::string>{"text"});
    EXPECT_EQ(printer.title, "index.htm");
    // No look has been given yet, so the pages fall back on the default font.
    EXPECT_EQ(printer.font, FontSetting{});

    // From here on the commands have a look to take the font from, and the next print has to use
    // it.
    commands.printInTheFontOf(look);
    EXPECT_TRUE(commands.print());
    EXPECT_EQ(printer.printed, std::vector<std::string>{"text"});
    EXPECT_EQ(printer.title, "index.htm");
    EXPECT_EQ(printer.font, look.font());
    EXPECT_TRUE(prompts.asked.empty());
}

// Printing can also be started from the preview, so its failure is told in the same words and
// under the same title as that of Print itself.
TEST_F(PdfCommandsTest, ThePreviewTellsWhyPrintingFromItFailed)
{
    printer.failure = "The printer reported an error.";
    EXPECT_FALSE(commands.printPreview());
    EXPECT_EQ(
        prompts.asked,
        std::vector<Asked>({{"tell", "Cannot print: The printer reported an error.", "Print"}}));
}

// A stopped job returns false like a failed one, but without a message, because the user caused
// it. The second concern is that a reload offered in the middle of a job could change the text
// being drawn.
TEST_F(PdfCommandsTest, AJobTheUserStopsIsToldOfNowhereAndNoReloadIsOfferedOnItsWay)
{
    files.files["/docs/page.htm"] = "mine\r\n";
    // The file has to be read through the commands, so that they know its state and can notice the
    // later change.
    ASSERT_TRUE(commands.openFile("/docs/page.htm"));
    printer.stops = true;
    // The window may come back while the pages are drawn; the file changed meanwhile is
    // offered once the job is over, not in its middle.
    bool offered = true;
    // Called by the recording printer during the job. It changes the file as another program would
    // and then asks for the reload, which must be turned down without a prompt.
    printer.whileDrawing = [&] {
        files.files["/docs/page.htm"] = "theirs\r\n";
        offered = commands.offerReload();
    };
    // Each command goes through the same checks, as all three draw pages and can be stopped.
    struct Row {
        const char *what;
        std::function<bool()> command;
    };
    const Row rows[] = {
        {"Print", [&] { return commands.print(); }},
        {"Print Preview", [&] { return commands.printPreview(); }},
        {"Export as PDF",
         [&] {
             chooser.chooseFile("/out/page.pdf");
             return commands.exportPdf();
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Starts each round as true, so that the check for false also fails when the printer did
        // not call the hook.
        offered = true;
        EXPECT_FALSE(row.command());
        EXPECT_FALSE(offered);
        EXPECT_TRUE(prompts.asked.empty());
        // Puts the known bytes back, so the next command starts from an unchanged file and the
        // hook's change is new again.
        files.files["/docs/page.htm"] = "mine\r\n";
    }
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_TRUE(printer.exported.empty());
    EXPECT_EQ(area.text(), "mine");
    // Afterwards the change is offered as ever.
    files.files["/docs/page.htm"] = "theirs\r\n";
    // A No also makes offerReload() return false, as it did during the jobs. The one prompt
    // counted below is what shows that this time the user was asked.
    prompts.answers = {Answer::No};
    EXPECT_FALSE(commands.offerReload());
    EXPECT_EQ(prompts.asked.size(), 1u);
}

// Export proposes a name of its own and must leave the values of the document's chooser alone, or
// the next Open would start from a PDF name and the PDF filters.
TEST_F(PdfCommandsTest, TheChooserOffersTheDocumentsNameAsAPdfAndLeavesTheDocumentsChooser)
{
    struct Case {
        std::string documentPath;
        std::string offered;
    };
    // Only the last extension of the file name is replaced, so "notes.v2.txt" becomes
    // "notes.v2.pdf". The dot in "/docs.old/README" belongs to the folder, so ".pdf" is added at
    // the end. An untitled document proposes nothing.
    const Case cases[] = {
        {"/docs/page.htm", "/docs/page.pdf"},
        {"/docs/notes.v2.txt", "/docs/notes.v2.pdf"},
        {"/docs.old/README", "/docs.old/README.pdf"},
        {"", ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.documentPath);
        document.setDocumentFile(row.documentPath);
        // Stands for what an earlier Open left behind. The checks after the cancelled export
        // expect both values untouched.
        windowChooser.values.fileName = "/last/opened.htm";
        windowChooser.values.filter = "what Open set";
        chooser.cancel();
        EXPECT_FALSE(commands.exportPdf());
        EXPECT_EQ(chooser.shown.back().values.fileName, row.offered);
        // Even a cancelled export must not leave its proposed name here.
        EXPECT_EQ(windowChooser.values.fileName, "/last/opened.htm");
        EXPECT_EQ(windowChooser.values.filter, "what Open set");
    }
    EXPECT_TRUE(printer.exported.empty());
    EXPECT_TRUE(prompts.asked.empty());
}

// The extension is settled before the file is looked up and written, and the printer is expected
// to receive the finished name.
TEST_F(PdfCommandsTest, TheChosenFileGetsTheExtensionAndAnExistingOneIsAskedAbout)
{
    struct Case {
        std::string chosen;
        std::vector<Answer> answers; // to the overwrite question, when there is one
        std::string written;         // empty when nothing is
    };
    // An extension counts in any case of letters, so "report.PDF" keeps its name, while a dot in
    // the folder does not count. The empty tiny.pdf is asked about as well, unlike in Save As,
    // where files under two bytes are replaced silently. An empty choice ends the export without a
    // question.
    const Case cases[] = {
        {"/out/report", {}, "/out/report.pdf"},
        {"/out/report.PDF", {}, "/out/report.PDF"},
        {"/out.d/report", {}, "/out.d/report.pdf"},
        {"/out/old.pdf", {Answer::No}, ""},
        {"/out/old.pdf", {Answer::Yes}, "/out/old.pdf"},
        {"/out/tiny.pdf", {Answer::Yes}, "/out/tiny.pdf"},
        {"", {}, ""},
    };
    area.setText("text");
    for (const Case &row : cases) {
        SCOPED_TRACE(row.chosen);
        // The same two files are put back for each row, so that no round depends on the one
        // before.
        files.files = {{"/out/old.pdf", "%PDF-1.4 the old one"}, {"/out/tiny.pdf", ""}};
        printer.exported.clear();
        prompts.asked.clear();
        prompts.answers.assign(row.answers.begin(), row.answers.end());
        chooser.chooseFile(row.chosen);
        // True exactly when a PDF was written, so a No and an empty name both give false.
        EXPECT_EQ(commands.exportPdf(), !row.written.empty());
        EXPECT_EQ(prompts.asked.size(), row.answers.size());
        if (!row.answers.empty()) {
            EXPECT_EQ(prompts.asked.front(),
                      Asked({"ask", "Overwrite File?", "Overwrite", QuestionButtons::YesNo}));
        }
        // Compares path and text together, and an unwritten row must leave the list empty.
        EXPECT_EQ(printer.exported, row.written.empty() ? std::vector<RecordingPrinter::Exported>{}
                                                        : std::vector<RecordingPrinter::Exported>(
                                                              {{row.written, "text"}}));
    }
}

// The message names the chosen path beside the reason, and its title is the command's own rather
// than "Print".
TEST_F(PdfCommandsTest, AFailedPdfIsToldWithItsNameAndReason)
{
    printer.failure = "No space left on device";
    area.setText("text");
    chooser.chooseFile("/out/full.pdf");
    EXPECT_FALSE(commands.exportPdf());
    EXPECT_EQ(prompts.asked,
              std::vector<Asked>(
                  {{"tell", "Cannot write the PDF \"/out/full.pdf\": No space left on device",
                    "Export as PDF"}}));
    EXPECT_EQ(area.text(), "text");
}

// --- The recent files ---

TEST_F(FileCommandsTest, FilesOpenedOrWrittenJoinTheRecentFilesAndNoOthers)
{
    // Starts with one path, so the steps can show that new entries go in front and that this one
    // moves back.
    RecentFiles recent({"/old.htm"});
    // The commands work on this very object from here on, as the steps read their results from it.
    commands.keepRecentFiles(recent);
    files.files["/a.htm"] = "a";
    // The same map serves both directions: this entry stops an open, and the next one stops a
    // write.
    files.failures["/locked.htm"] = "Permission denied";
    files.failures["/read-only.htm"] = "Read-only file system";
    struct Step {
        const char *what;
        std::function<void()> run;
        std::vector<std::string> after;
    };
    // The steps form one story, each building on the list and the document the last one left, so
    // their order matters. A path joins after a successful read or write, a cancel or failure
    // changes nothing, and a path already listed moves to the front instead of appearing twice.
    const Step steps[] = {
        {"a failed open", [&] { commands.openFile("/locked.htm"); }, {"/old.htm"}},
        {"an open", [&] { commands.openFile("/a.htm"); }, {"/a.htm", "/old.htm"}},
        {"a cancelled Save As",
         [&] {
             chooser.cancel();
             commands.saveAs();
         },
         {"/a.htm", "/old.htm"}},
        {"a Save As that fails",
         [&] {
             chooser.chooseFile("/read-only.htm");
             commands.saveAs();
         },
         {"/a.htm", "/old.htm"}},
        {"a Save As",
         [&] {
             chooser.chooseFile("/b.htm");
             commands.saveAs();
         },
         {"/b.htm", "/a.htm", "/old.htm"}},
        {"a recent file opened",
         [&] {
             // The Save As before this step gave the document a title, so opening another file
             // asks first.
             prompts.answers = {Answer::No};
             commands.openRecent("/a.htm");
         },
         {"/a.htm", "/b.htm", "/old.htm"}},
        {"a recent file that is gone",
         [&] { commands.openRecent("/old.htm"); },
         {"/a.htm", "/b.htm"}},
        {"a Save",
         [&] {
             // Changes the path without reading the file, so that the plain Save writes to
             // "/b.htm" and brings it back to the front.
             document.setDocumentFile("/b.htm");
             commands.save();
         },
         {"/b.htm", "/a.htm"}},
    };
    for (const Step &step : steps) {
        step.run();
        // Checked after every step, so a failure names the step that first put the list wrong.
        EXPECT_EQ(recent.paths(), step.after) << step.what;
    }
    // A recent file that is gone gets its own wording, which also tells the user that the entry
    // has been taken off the list. The failed open in the first step left the list as it was.
    EXPECT_EQ(prompts.asked.back(),
              told("Cannot open \"/old.htm\": the file is no longer there. It leaves the recent "
                   "files.",
                   "Open Recent"));
}

} // namespace

} // namespace tagwright
