// SPDX-License-Identifier: GPL-3.0-or-later
// The typing help through the real window and real key presses; run on the offscreen platform
// and again under Xvfb, where the editing area has the X11 key bindings.
#include "core/text_encoding.h"
#include "platform/completion_list.h"
#include "platform/text_view.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

// Sends key presses and input method events to the editor in a shown main window, then checks the
// text, the caret, the completion list and what one undo leaves. Most tests write the caret into
// the text as '@': start() loads such a text, type() sends the keys and marked() reads the result
// back in the same form. Larger sets of examples are tables of TypingCase. Which help is active
// depends on three checkable commands, switched through set(). The last test uses two programs of
// its own to follow these settings from one run to the next.
constexpr char kCaret = '@';

// Keys written into a string: these bytes stand for the keys that type nothing.
constexpr char kTab = '\t';
constexpr char kEnter = '\n';
constexpr char kEscape = '\x1b';
// A hex escape swallows all hex digits that follow it, so a case that types "d" after this key
// must split its string there, as in "\x02" "d".
constexpr char kDown = '\x02';
constexpr char kUp = '\x01';
constexpr char kBackspace = '\x08';

// The three texts carry '@' for the caret, but keys does not: type() would send an '@' as an
// ordinary character.
struct TypingCase {
    const char *what;
    const char *before;
    const char *keys;
    const char *after;
    const char *afterUndo; // what one Ctrl+Z leaves
};

// Inheriting ScriptedProgram gives each test a new window with default settings, so a command
// switched in one test doesn't carry over to the next.
class TypingHelpTest : public ::testing::Test, public ScriptedProgram {
protected:
    TypingHelpTest()
    {
        main.load({});
        main.show();
        main.activateWindow();
        // Focus only takes effect in an active window, so this wait comes before the tests count
        // on hasFocus() or on shortcuts. A constructor can't use ASSERT, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        editor().setFocus();
    }

    TextView &editor() { return main.editor(); }
    // The list can be asked for while hidden too, which the checks for a closed list rely on.
    CompletionList &list() { return *editor().findChild<CompletionList *>("lstCompletion"); }

    // The text with "@" where the caret stands.
    void start(std::string_view marked)
    {
        std::string text(marked);
        // The text must contain an '@': without one, find() gives npos and erase() throws. "<p>@"
        // becomes "<p>" with the caret at 3.
        const std::size_t caret = text.find(kCaret);
        text.erase(caret, 1);
        main.area().setContents(text);
        editor().select(caret, caret);
    }
    std::string marked()
    {
        std::string text = main.area().text();
        // Reverses start(). The caret's offset is used as an index into text(), which fits plain
        // ASCII; the test with other encodings compares text() directly instead.
        text.insert(editor().caret(), 1, kCaret);
        return text;
    }
    void type(std::string_view keys)
    {
        // Each key goes to the editor, even while the completion list is open. The list never has
        // the focus, so Tab, Enter and the arrows reach it only by way of the editor.
        for (const char key : keys) {
            switch (key) {
            case kTab:
                QTest::keyClick(&editor(), Qt::Key_Tab);
                break;
            case kEnter:
                QTest::keyClick(&editor(), Qt::Key_Return);
                break;
            case kEscape:
                QTest::keyClick(&editor(), Qt::Key_Escape);
                break;
            case kDown:
                QTest::keyClick(&editor(), Qt::Key_Down);
                break;
            case kUp:
                QTest::keyClick(&editor(), Qt::Key_Up);
                break;
            case kBackspace:
                QTest::keyClick(&editor(), Qt::Key_Backspace);
                break;
            default:
                // One byte becomes one character, so keys should stay within ASCII; a two-byte
                // UTF-8 letter would arrive as two characters.
                QTest::keyClicks(&editor(), QString(QLatin1Char(key)));
            }
        }
    }
    // Each case typed into its text, then one Ctrl+Z.
    template<std::size_t N>
    void expectEach(const TypingCase (&cases)[N])
    {
        for (const TypingCase &c : cases) {
            SCOPED_TRACE(c.what);
            start(c.before);
            type(c.keys);
            EXPECT_EQ(marked(), c.after);
            // Text that the help adds is an undo step of its own, so one undo leaves what was
            // typed. Where the help added nothing, the same undo takes back the typing: "</@"
            // becomes "@".
            editor().undo();
            EXPECT_EQ(marked(), c.afterUndo);
        }
    }
    // Goes through trigger(), as a click in the menu does, because setChecked() would not emit
    // triggered(). Since trigger() flips the state, it is called only when the state differs.
    void set(Command command, bool on)
    {
        QAction *item = main.action(command);
        if (item->isChecked() != on)
            item->trigger();
        ASSERT_EQ(item->isChecked(), on);
    }
};

TEST_F(TypingHelpTest, CloseTagsCompletesTheInnermostOpenElementAsItWasWritten)
{
    // The rows show what counts as open. In "<ul><li>a<li>b" it is the last li, so "</li>" comes
    // and not "</ul>"; br and img never need closing, so "</div>" follows them; and "<b" inside a
    // script is no tag. With nothing open, or inside a comment or a value, "</" stays as typed.
    const TypingCase cases[] = {
        {"after a closed child", "<div><p>x</p>@", "</", "<div><p>x</p></div>@",
         "<div><p>x</p></@"},
        {"upper case", "<DIV>a@", "</", "<DIV>a</DIV>@", "<DIV>a</@"},
        {"mixed case", "<Div>a@", "</", "<Div>a</Div>@", "<Div>a</@"},
        {"unclosed elements", "<ul><li>a<li>b@", "</", "<ul><li>a<li>b</li>@", "<ul><li>a<li>b</@"},
        {"nested with the caret inside", "<p><b>x@</p>", "</", "<p><b>x</b>@</p>",
         "<p><b>x</@</p>"},
        {"void elements closed nothing", "<div><br><img src=a.gif>@", "</",
         "<div><br><img src=a.gif></div>@", "<div><br><img src=a.gif></@"},
        {"the script's own end", "<script>if (a<b) x='<p>';@", "</",
         "<script>if (a<b) x='<p>';</script>@", "<script>if (a<b) x='<p>';</@"},
        {"the document's start", "@", "</", "</@", "@"},
        {"everything closed", "<p>a</p>@", "</", "<p>a</p></@", "<p>a</p>@"},
        {"in a comment", "<div><!-- @", "</", "<div><!-- </@", "<div><!-- @"},
        {"in a value", "<div><a title=\"@", "</", "<div><a title=\"</@", "<div><a title=\"@"},
        {"a lone slash", "<div>a @", "/", "<div>a /@", "<div>a @"},
    };
    expectEach(cases);
}

// What an input method commits, at once or after composing, is helped as typed keys are.
TEST_F(TypingHelpTest, TextAnInputMethodCommitsGetsTheSameHelp)
{
    set(Command::InsertEndTags, true);
    set(Command::CompleteNames, false);
    // Committed text reaches the editor as an input method event and not as a key press. The
    // composing event carries only preedit text, which is not yet part of the document, so the
    // help has to wait for the commit.
    const auto commit = [this](const QString &text, bool composedFirst) {
        if (composedFirst) {
            QInputMethodEvent composing(text, {});
            QApplication::sendEvent(&editor(), &composing);
        }
        QInputMethodEvent committing;
        committing.setCommitString(text);
        QApplication::sendEvent(&editor(), &committing);
    };
    for (const bool composedFirst : {false, true}) {
        SCOPED_TRACE(composedFirst ? "composed first" : "committed at once");
        start("<div>a@");
        commit(QStringLiteral("<"), composedFirst);
        // The '<' came in an earlier commit, so the help must look at the text before the caret
        // and not just at what this event brings.
        commit(QStringLiteral("/"), composedFirst);
        EXPECT_EQ(marked(), "<div>a</div>@");
        editor().undo();
        EXPECT_EQ(marked(), "<div>a</@");
        start("@");
        for (const QString &typed : {QStringLiteral("<"), QStringLiteral("p"), QStringLiteral(">")})
            commit(typed, composedFirst);
        EXPECT_EQ(marked(), "<p>@</p>");
    }
}

// The help puts its text in as the document's encoding stores it, one Ctrl+Z taking it back.
TEST_F(TypingHelpTest, ClosesAndEndsTagsInLatin1AndUtf16Documents)
{
    set(Command::CompleteNames, false);
    std::string utf16(utf16Mark(TextEncoding::Utf16Le));
    appendUtf16(utf16, "<div>caf\xC3\xA9", TextEncoding::Utf16Le);
    // Both files hold "<div>café". The Latin-1 one has é as the single byte E9, which is not valid
    // UTF-8 there; the UTF-16 one starts with its byte order mark.
    const struct {
        const char *what;
        std::string file;
        TextEncoding encoding;
    } documents[] = {
        {"Latin-1", "<div>caf\xE9", TextEncoding::Latin1},
        {"UTF-16", utf16, TextEncoding::Utf16Le},
    };
    for (const auto &document : documents) {
        SCOPED_TRACE(document.what);
        main.area().setContents(document.file);
        // Stops here if the encoding was not recognised, since the checks below would then say
        // nothing about it.
        ASSERT_EQ(main.area().encoding(), document.encoding);
        // Taken from the editor's document and not from text(), whose length can differ: é is one
        // byte in the Latin-1 file and two in the UTF-8 that text() gives.
        const std::size_t end = editor().document().size();
        editor().select(end, end);
        set(Command::InsertEndTags, false);
        type("<b>x</");
        EXPECT_EQ(main.area().text(), "<div>caf\xC3\xA9<b>x</b>");
        editor().undo();
        EXPECT_EQ(main.area().text(), "<div>caf\xC3\xA9<b>x</");
        set(Command::InsertEndTags, true);
        // The undo left "</" in front of the caret, so the new element lands right behind it and
        // the text reads "</<i></i>".
        type("<i>");
        EXPECT_EQ(main.area().text(), "<div>caf\xC3\xA9<b>x</<i></i>");
        EXPECT_EQ(main.area().encoding(), document.encoding);
    }
}

TEST_F(TypingHelpTest, CloseTagsOffAndInsertEndTagsOffTypeOnlyWhatIsTyped)
{
    // Checking the defaults first also shows why only CloseTags has to be switched off below.
    EXPECT_TRUE(main.action(Command::CloseTags)->isChecked());
    EXPECT_FALSE(main.action(Command::InsertEndTags)->isChecked());
    set(Command::CloseTags, false);
    set(Command::CompleteNames, false);
    start("<div>@");
    type("<p>x</");
    EXPECT_EQ(marked(), "<div><p>x</@");
    EXPECT_FALSE(list().isVisible());
}

TEST_F(TypingHelpTest, InsertEndTagsPutsTheEndTagAfterTheCaretOnlyForAStartTagWithOne)
{
    set(Command::InsertEndTags, true);
    set(Command::CompleteNames, false);
    // A '>' brings an end tag only where it really ends a start tag. In <a title="x the quote is
    // still open, so it is part of the value; after "x>y" the quote is closed and "</a>" follows.
    // The "</p>" that "</" completes must not bring a second one. Undo leaves "<div>" where an end
    // tag was added, but nothing of "<br>", where none was.
    const TypingCase cases[] = {
        {"a start tag", "@", "<div>", "<div>@</div>", "<div>@"},
        {"upper case, attributes", "<BODY>@", "<TABLE BORDER=1>", "<BODY><TABLE BORDER=1>@</TABLE>",
         "<BODY><TABLE BORDER=1>@"},
        {"nested", "<ul>@</ul>", "<li>", "<ul><li>@</li></ul>", "<ul><li>@</ul>"},
        {"void", "@", "<br>", "<br>@", "@"},
        {"void in capitals", "@", "<IMG SRC=a.gif>", "<IMG SRC=a.gif>@", "@"},
        {"self-closing", "@", "<p/>", "<p/>@", "@"},
        {"an end tag closed for it", "<p>x@", "</", "<p>x</p>@", "<p>x</@"},
        {"in a quoted value", "<a title=\"x@", ">", "<a title=\"x>@", "<a title=\"x@"},
        {"after the value", "<a title=\"x>y\"@", ">", "<a title=\"x>y\">@</a>",
         "<a title=\"x>y\">@"},
        {"in a comment", "<!-- <p@", ">", "<!-- <p>@", "<!-- <p@"},
        {"in a script", "<script>if (a<b@", ">", "<script>if (a<b>@", "<script>if (a<b@"},
        {"a script's own start tag", "@", "<script>", "<script>@</script>", "<script>@"},
        {"text", "a@", ">", "a>@", "a@"},
    };
    expectEach(cases);
}

TEST_F(TypingHelpTest, CompleteNamesOffersNamesThatNarrowAndTakesTabOrAChosenEnter)
{
    // Tab takes the current entry at once, while Enter takes one only after an arrow key: "<t",
    // Down, Enter gives tbody, but "<ta", Enter breaks the line. Names follow the case of the
    // document's tags and are upper case if it has none; entities keep their own, as case is part
    // of their name. An attribute gets ="" with the caret between the quotes. In "<p><div" the
    // completion equals the typed letters, so undo changes nothing visible.
    const TypingCase cases[] = {
        {"an element, upper case without tags", "@", "<div\t", "<DIV@", "<div@"},
        {"in the document's case", "<p>@", "<div\t", "<p><div@", "<p><div@"},
        {"in capitals", "<P>@", "<ta\t", "<P><TABLE@", "<P><ta@"},
        {"an entry chosen", "<p>@",
         "<t"
         "\x02"
         "\n",
         "<p><tbody@", "<p><t@"},
        {"up and down", "<p>@",
         "<t"
         "\x02\x02\x01"
         "\t",
         "<p><tbody@", "<p><t@"},
        {"Enter without a choice breaks the line", "<p>@", "<ta\n", "<p><ta\r\n@", "<p><ta@"},
        {"Escape closes the list", "<p>@", "<di\x1b\t", "<p><di\t@", "<p>@"},
        {"an attribute", "<img@>", " alt\t", "<img alt=\"@\">", "<img alt@>"},
        {"an attribute in capitals", "<IMG SRC=a.gif@>", " alt\t", "<IMG SRC=a.gif ALT=\"@\">",
         "<IMG SRC=a.gif alt@>"},
        {"a global attribute", "<p@>", " cla\t", "<p class=\"@\">", "<p cla@>"},
        {"an entity", "a @", "&am\t", "a &amp;@", "a &am@"},
        {"an entity, case kept", "@", "&Aa\t", "&Aacute;@", "&Aa@"},
        {"other keys are typed", "<p>@", "<d x", "<p><d x@", "<p>@"},
        {"no name matches", "<p>@", "<zz\t", "<p><zz\t@", "<p>@"},
    };
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.what);
        start(c.before);
        type(c.keys);
        // The reason for a loop of its own instead of expectEach(): the list must be gone after
        // each case, before undo runs.
        EXPECT_FALSE(list().isVisible());
        EXPECT_EQ(marked(), c.after);
        editor().undo();
        EXPECT_EQ(marked(), c.afterUndo);
    }
}

TEST_F(TypingHelpTest, TheListShowsBesideTheCaretAndNarrows)
{
    start("<p>@");
    type("<");
    ASSERT_TRUE(list().isVisible());
    EXPECT_GT(list().count(), 100);
    // Being a window, the list has its geometry in screen coordinates, which is why the caret's
    // position is mapped to global before the two are compared.
    EXPECT_TRUE(list().isWindow());
    // The focus must stay in the editor, or the next letters would not reach the text.
    EXPECT_FALSE(list().hasFocus());
    EXPECT_TRUE(editor().hasFocus());
    const QPoint caret = editor().viewport()->mapToGlobal(editor().cursorRect().bottomLeft());
    EXPECT_EQ(list().geometry().topLeft(), caret);
    type("d");
    QStringList names;
    for (int row = 0; row < list().count(); ++row)
        names << list().item(row)->text();
    EXPECT_EQ(names, QStringList({"data", "datalist", "dd", "del", "details", "dfn", "dialog",
                                  "dir", "div", "dl", "dt"}));
    // "di" would leave dialog, dir and div; with the "i" gone, the eleven names in "d" are back.
    type("i\x08"); // Backspace widens it again
    EXPECT_EQ(list().count(), names.size());
    QTest::mouseClick(editor().viewport(), Qt::LeftButton);
    EXPECT_FALSE(list().isVisible());

    set(Command::CompleteNames, false);
    start("<p>@");
    type("<");
    EXPECT_FALSE(list().isVisible());
}

TEST_F(TypingHelpTest, ThePartnerTagIsMarkedAndCtrlMGoesToIt)
{
    start("@<div><p>x</p><br></div>");
    // Ranges run from the '<' to just after the '>': "<div>" is 0 to 5, "<br>" 13 to 17 and
    // "</div>" 17 to 23. With the caret at 0 the partner is the end tag.
    EXPECT_EQ(editor().matchedRange(), (MarkupRange{17, 23}));
    // Sent to the window and not the editor, as the shortcut belongs to a command of the window.
    QTest::keyClick(&main, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(editor().caret(), 17u);
    EXPECT_EQ(editor().matchedRange(), (MarkupRange{0, 5}));
    main.action(Command::GoToMatchingTag)->trigger();
    EXPECT_EQ(editor().caret(), 0u);
    // Unbalanced, or a void element: nothing marked, and Ctrl+M leaves the caret.
    for (const std::size_t at : {15u, 23u}) {
        // 15 lies within "<br>", and 23 is the end of the text, behind "</div>".
        editor().select(at, at);
        EXPECT_EQ(editor().matchedRange(), std::nullopt);
        QTest::keyClick(&main, Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(editor().caret(), at);
    }
    // Typing changes the partner.
    start("<b>x@");
    EXPECT_EQ(editor().matchedRange(), std::nullopt);
    set(Command::CloseTags, true);
    type("</");
    // Completing "</b>" left the caret behind it, at 8. At 4 it stands at the start of "</b>",
    // whose partner "<b>" is 0 to 3.
    editor().select(4, 4);
    EXPECT_EQ(editor().matchedRange(), (MarkupRange{0, 3}));
}

TEST(TypingHelpSettings, AreRememberedFromOneRunToTheNext)
{
    // Declared outside the block so that the settings outlive the first program, which is gone
    // before the second one starts.
    ViewSettings left;
    {
        ScriptedProgram first;
        EXPECT_TRUE(first.main.action(Command::CloseTags)->isChecked());
        EXPECT_FALSE(first.main.action(Command::InsertEndTags)->isChecked());
        EXPECT_TRUE(first.main.action(Command::CompleteNames)->isChecked());
        for (const char *name : {"mnuCloseTags", "mnuInsertEndTags", "mnuCompleteNames"}) {
            QAction *item = first.main.findChild<QAction *>(name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_TRUE(item->isCheckable()) << name;
            item->trigger();
        }
        // Read while the first program still runs, so each change must be stored when it is made
        // and not only on exit.
        left = first.viewSettings.stored;
        EXPECT_FALSE(left.closeTags);
        EXPECT_TRUE(left.insertEndTags);
        EXPECT_FALSE(left.completeNames);
    }
    ScriptedProgram next(left);
    EXPECT_FALSE(next.main.action(Command::CloseTags)->isChecked());
    EXPECT_TRUE(next.main.action(Command::InsertEndTags)->isChecked());
    EXPECT_FALSE(next.main.action(Command::CompleteNames)->isChecked());
    next.main.load({});
    next.main.show();
    next.main.area().setContents("<div>");
    next.main.editor().select(5, 5);
    // Shows all three settings at work: "</" stays as typed with CloseTags off, "<p>" gets its
    // "</p>" with InsertEndTags on, and with CompleteNames off no list opens.
    QTest::keyClicks(&next.main.editor(), "</<p>");
    EXPECT_EQ(next.main.area().text(), "<div></<p></p>");
}

} // namespace

} // namespace tagwright
