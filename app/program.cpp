// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "core/display_commands.h"
#include "core/edit_commands.h"
#include "core/fixed_commands.h"
#include "core/line_breaks.h"
#include "core/out_of_memory.h"
#include "core/prompted_commands.h"
#include "core/prompts.h"
#include "core/recovery_journal.h"
#include "core/text_document.h"
#include "core/text_encoding.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "notice/notice_dialog.h"
#include "platform/fixed_keys.h"
#include "platform/path_names.h"
#include "platform/qt_text.h"
#include "platform/recovery_session.h"
#include "platform/text_view.h"
#include "platform/translation.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <QtGlobal>

#include <string>
#include <utility>

namespace tagwright {

namespace {

// A path's bytes as a menu shows them; bytes that are not UTF-8 show as the system decodes
// file names.
QString fromPathBytes(const std::string &bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Document > Encoding's items and the encodings they choose.
constexpr std::pair<Command, TextEncoding> kEncodingItems[] = {
    {Command::EncodingUtf8, TextEncoding::Utf8},
    {Command::EncodingUtf8WithMark, TextEncoding::Utf8WithMark},
    {Command::EncodingLatin1, TextEncoding::Latin1},
    {Command::EncodingWindows1252, TextEncoding::Windows1252},
    {Command::EncodingUtf16Le, TextEncoding::Utf16Le},
    {Command::EncodingUtf16Be, TextEncoding::Utf16Be},
};

// "&Open" as "Open", "A&&B" as "A&B".
QString withoutAccessKey(const QString &caption)
{
    // A mark followed by something is skipped and the next character is taken as it stands,
    // whatever it is. In "A&&B" the first mark moves i on to the second, which is copied, giving
    // "A&B". A mark at the very end has nothing after it and is kept.
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

} // namespace

// The palettes are given this host in place of the window itself: the constructor builds m_host on
// the main window and hands it to m_palettes.
QWidget &Program::MainWindowHost::mainWindow()
{
    return m_window;
}

void Program::MainWindowHost::checkWindowItem(Command toggle, bool checked)
{
    // setChecked changes the mark without emitting QAction's triggered signal; toggled is emitted
    // if the state changes.
    m_window.action(toggle)->setChecked(checked);
}

void Program::MainWindowHost::activateMainWindow()
{
    m_window.activateWindow();
}

// Builds the parts around one main window and then wires them together. Members are set up in the
// order the class declares them, not the order written here. The initialisers call m_mainWindow
// for its editor, document, text and area, so it has to be declared before the members built from
// those.
Program::Program(const ProgramServices &services, std::function<void()> endProgram)
    : m_chooser(services.chooser)
    , m_services(services)
    , m_endProgram(std::move(endProgram))
    , m_mainWindow(services.clipboard, m_commands)
    , m_host(m_mainWindow)
    , m_palettes(m_host, m_commands)
    , m_look(m_mainWindow.editor())
    , m_files(m_mainWindow.document(), m_mainWindow.area(), services.prompts, m_chooser,
              services.files, services.printer)
    , m_encodings(m_mainWindow.document(), m_mainWindow.text(), m_mainWindow.area(),
                  services.prompts)
    , m_ruleDialog(m_mainWindow.markupTarget(), &m_mainWindow)
    , m_formDialog([this] {
        return new FormDialog(m_mainWindow.markupTarget(), m_services.prompts, &m_mainWindow);
    })
    , m_bodyDialog([this] {
        return new BodyDialog(m_mainWindow.markupTarget(), m_services.chooser, &m_mainWindow);
    })
    , m_embedding(services.chooser)
    , m_recent(services.recentFiles.load())
    , m_lastSession(services.recentFiles.loadSession())
    , m_viewSettings(services.viewSettings.load())
    , m_shortcuts([this] { return new KeyboardShortcutsWindow(programKeys(), &m_mainWindow); })
    , m_about([this] { return new AboutBox(&m_mainWindow); })
    , m_search(m_mainWindow.editor(), &m_mainWindow)
    , m_preview(m_mainWindow.document(), m_files, services.prompts, services.browser)
    , m_htmlCheck(
          services.htmlChecker, m_mainWindow.editor(),
          [this] {
              // The list may stand over the main window.
              m_mainWindow.raise();
              // raise() changes the stacking order alone; activateWindow() asks for the keyboard
              // focus as well.
              m_mainWindow.activateWindow();
          },
          &m_mainWindow)
{
    // The signals connected from here on use the main window or one of its actions as context
    // where a lambda receives them, which ends the connection with that object.
    QObject::connect(&m_mainWindow, &MainWindow::windowStateFollowed, &m_palettes,
                     &Palettes::followMainWindow);
    // Another program's change to the file is told as soon as the user comes back.
    // The file read again keeps the caret and the view where they were, as far as it reaches.
    QObject::connect(&m_mainWindow, &MainWindow::activated, &m_mainWindow, [this] {
        TextView &view = m_mainWindow.editor();
        // Taken before the offer, because a reload replaces the text this position refers to. When
        // nothing was read again the view is left alone.
        const TextView::Position before = view.position();
        if (m_files.offerReload())
            view.setPosition(before);
    });
    // Opened once the drop is over: the file manager waits for the drop's answer, and Open
    // may ask a question first.
    QObject::connect(
        &m_mainWindow, &MainWindow::filesDropped, &m_mainWindow,
        [this](const QList<QUrl> &files) {
            for (const QUrl &file : files) {
                // A URL that gives no path is passed over and the rest are still opened. Capturing
                // path by reference is enough, since openInTab calls the function before it
                // returns.
                if (const std::optional<std::string> path = pathFromFileUrl(file))
                    openInTab(*path, [this, &path] { return m_files.openDropped(*path); });
            }
        },
        Qt::QueuedConnection);
    // Has to come before requireEveryHandler, which ends the program if a command is still without
    // a handler.
    registerHandlers();
    requireEveryHandler(m_commands);
    // The teller holds the prompts service and not this object. The destructor takes it out again.
    setOutOfMemoryTeller(
        [&prompts = services.prompts] { prompts.tell(kOutOfMemory, kOutOfMemoryTitle); });
    m_search.shareKeys(
        {m_mainWindow.action(Command::FindNext), m_mainWindow.action(Command::FindPrevious)});
    m_files.keepRecentFiles(m_recent);
    m_files.printInTheFontOf(m_look);
    // The translator is handed over as a function on plain strings, with Qt's string turned into
    // UTF-8 on the way out.
    m_files.translateWith([](std::string_view text) { return translated(text).toStdString(); });
    m_preview.translateWith([](std::string_view text) { return translated(text).toStdString(); });
    m_encodings.translateWith([](std::string_view text) { return translated(text).toStdString(); });
    followWhetherTheTextIsTheFiles();
    showEncoding();
    // The listener is for later changes to the list: it stores them and brings the menu up to
    // date. The list loaded at construction is shown by the separate call below.
    m_recent.setListener([this](const std::vector<std::string> &paths) {
        m_services.recentFiles.store(paths);
        showRecentFiles();
    });
    showRecentFiles();
    // m_lastSession was read at construction, and storing a new session on exit does not alter it
    // here. With no documents in it there is nothing to reopen.
    m_mainWindow.action(Command::ReopenSession)->setEnabled(!m_lastSession.documents.empty());
    showViewSettings();
    m_rememberedLook.showKept();
    // Set on the editor directly: setZoom would return at once, since the zoom asked for is
    // already the one in m_viewSettings.
    m_mainWindow.editor().setZoom(m_viewSettings.zoom);
    QObject::connect(&m_mainWindow.editor(), &TextView::zoomAsked, &m_mainWindow,
                     [this](int steps) { zoomBy(steps); });
    // The failure handler is in place before followDocument puts the first journal under the
    // session's care.
    if (services.recovery)
        tellRecoveryFailures(*services.recovery);
    // The window has its first document before documentAdded is connected, so that one is followed
    // by hand.
    followDocument(m_mainWindow.text());
    QObject::connect(&m_mainWindow, &MainWindow::documentAdded, &m_mainWindow,
                     [this](TextDocument &text) { followDocument(text); });
    QObject::connect(&m_mainWindow, &MainWindow::documentClosing, &m_mainWindow,
                     [this](TextDocument &text) { stopJournal(text); });
    QObject::connect(&m_mainWindow, &MainWindow::documentShown, &m_mainWindow,
                     [this] { followShownDocument(); });
    QObject::connect(&m_mainWindow, &MainWindow::closeAsked, &m_mainWindow,
                     [this](std::size_t index) { closeTab(index); });
}

Program::~Program()
{
    // An empty function takes the place of the one that refers to the prompts service. The loop
    // below needs no check of m_services.recovery, because m_journals gets its entries in
    // followDocument after that pointer was found to be set.
    setOutOfMemoryTeller({});
    // The journals outlive the window whose texts they follow; nothing may read them from here
    // on.
    for (const DocumentJournal &tracked : m_journals)
        m_services.recovery->guard().unwatch(*tracked.journal);
}

void Program::start()
{
    start(showNotice);
}

void Program::start(const std::function<void()> &waitForNotice)
{
    // The window is loaded before recovery is offered, because restored texts are put into its
    // tabs.
    m_mainWindow.load({waitForNotice, [this] { m_palettes.showAtStartup(); }});
    if (m_services.recovery) {
        // Each text accepted goes to restore, whose answer says whether the text has been written
        // to a journal of its own.
        m_services.recovery->offerAtStart(
            m_services.prompts, m_services.files,
            [this](RecoveredText &&recovered) { return restore(std::move(recovered)); });
    }
}

namespace {

// The names a recovery file gives the encodings of its document: the file's, and how its
// bytes are stored where that differs (a UTF-16 file's text is always UTF-8).
struct JournalEncoding {
    TextEncoding file;
    TextEncoding stored;
    std::string_view name;
};
// Each pair of encodings stands here once, so the table can be searched both by pair and by name.
// A Latin-1 file held as Latin-1 is "ISO-8859-1"; the same file held as UTF-8 is
// "ISO-8859-1-AS-UTF-8". The names go into recovery files, so after a name is changed, restore no
// longer recognises it in files written before and reads their bytes as a plain file.
constexpr JournalEncoding kJournalEncodings[] = {
    {TextEncoding::Utf8, TextEncoding::Utf8, "UTF-8"},
    {TextEncoding::Latin1, TextEncoding::Latin1, "ISO-8859-1"},
    {TextEncoding::Utf16Le, TextEncoding::Utf8, "UTF-16LE"},
    {TextEncoding::Utf16Be, TextEncoding::Utf8, "UTF-16BE"},
    // A one-byte file given a character beyond its reach, or a UTF-8 text to be saved in it.
    {TextEncoding::Latin1, TextEncoding::Utf8, "ISO-8859-1-AS-UTF-8"},
    {TextEncoding::Utf8WithMark, TextEncoding::Utf8, "UTF-8-BOM"},
    {TextEncoding::Windows1252, TextEncoding::Utf8, "WINDOWS-1252"},
};

std::string_view journalEncodingName(const TextDocument &text)
{
    // Both encodings have to match. A pair that is not in the table gives an empty name, which the
    // lookup by name does not find either.
    for (const JournalEncoding &known : kJournalEncodings) {
        if (known.file == text.fileEncoding() && known.stored == text.storedEncoding())
            return known.name;
    }
    return {};
}

// The pointer leads into the constant table and stays valid; null means the name is unknown.
const JournalEncoding *journalEncodingNamed(std::string_view name)
{
    for (const JournalEncoding &known : kJournalEncodings) {
        if (known.name == name)
            return &known;
    }
    return nullptr;
}

JournalHeader journalHeader(const TextDocument &text)
{
    // Built from the text's state at the moment of the call, so callers ask for it after the path,
    // encoding or identity has changed.
    return {text.path(), std::string(journalEncodingName(text)), 0, text.fileIdentity()};
}

// The template as New leaves it: nothing of the user's would be lost in its place.
bool isUntouchedTemplate(const TextDocument &text)
{
    // The cheap tests come first. The equal size also matters to the comparison below: the pieces
    // then add up to the template's length, so the offset given to substr cannot pass its end,
    // where it would throw.
    if (!text.path().empty() || text.isModified() || text.size() != kDefaultTemplate.size())
        return false;
    std::size_t at = 0;
    bool same = true;
    // The buffer hands out its text in pieces of its own choosing, so each is compared with the
    // same stretch of the template. The walk goes on after a difference, but "same &&" then skips
    // the comparing.
    text.buffer().forEachPiece([&](std::string_view piece) {
        same = same && kDefaultTemplate.substr(at, piece.size()) == piece;
        at += piece.size();
    });
    return same;
}

} // namespace

void Program::tellRecoveryFailures(RecoverySession &recovery)
{
    // The handler is called for both turns of events: a write that failed, and, with result.ok
    // set, writing that works again.
    recovery.guard().setFailureHandler([this, &recovery](const IoResult &result) {
        static constexpr std::string_view kTitle = QT_TRANSLATE_NOOP("Tagwright", "Recovery");
        const std::string_view marked =
            result.ok
                ? QT_TRANSLATE_NOOP("Tagwright", "Tagwright can write its recovery files in \"%1\" "
                                                 "again: unsaved text is kept safe again.")
                : QT_TRANSLATE_NOOP("Tagwright",
                                    "Unsaved text is not being kept safe: Tagwright cannot "
                                    "write its recovery files in \"%1\" (%2). It goes on "
                                    "trying; save your work to keep it.");
        // Translated first and filled in afterwards, so the lookup sees the constant text and a
        // translation may place %1 and %2 where its grammar wants them.
        const std::string text =
            filledIn(translated(marked).toStdString(), {recovery.folder(), result.error});
        // After the write that failed has ended: the box's own event loop may run the next.
        QTimer::singleShot(0, &m_mainWindow, [this, text] {
            m_services.prompts.tell(text, translated(kTitle).toStdString());
        });
    });
}

void Program::followWhetherTheTextIsTheFiles()
{
    // A file identity comes along when the text just set is that file's content, and is absent
    // otherwise, as for a text with no file behind it.
    m_mainWindow.document().addResetListener([this](const std::optional<FileIdentity> &file) {
        m_preview.setTextIsTheFiles(file.has_value());
        const TextDocument &text = m_mainWindow.text();
        // Looked up when the listener runs, so it does not matter that the journal is made later
        // than this listener. Null means the text has no journal, as when the program runs without
        // a recovery session.
        RecoveryJournal *journal = journalOf(text);
        if (!journal)
            return;
        // The file can stand for the text's bytes only where those are the file's.
        const bool bytesAreTheFiles = text.fileEncoding() == text.storedEncoding();
        // A UTF-16 file is held as UTF-8, so its two encodings differ and nullopt is passed even
        // though the file has an identity.
        journal->reset(journalHeader(text), bytesAreTheFiles ? file : std::nullopt);
    });
}

void Program::followDocument(TextDocument &text)
{
    // The first function hears changes, the second hears the text being replaced. Both leave the
    // menus and the preview alone when the text is not the one shown; followShownDocument sets
    // those anew when its tab comes to the front.
    text.addListener({[this, &text](const DocumentChange &change) {
                          if (&text != &m_mainWindow.text())
                              return;
                          // An edited text no longer matches what the file holds.
                          m_preview.setTextIsTheFiles(false);
                          // fileBefore is set when the change altered the encoding the file is to
                          // be written in, and that moves the check mark in the Encoding menu.
                          if (change.fileBefore)
                              showEncoding();
                          showLineBreak();
                      },
                      [this, &text] {
                          if (&text != &m_mainWindow.text())
                              return;
                          showEncoding();
                          showLineBreak();
                      }});
    RecoverySession *recovery = m_services.recovery;
    // Without a recovery session the text still gets the listener above, but no journal and no
    // entry in m_journals.
    if (!recovery)
        return;
    // Kept on the heap because the journal is given a reference to it: its address stays the same
    // when m_journals grows or closes a gap.
    auto source = std::make_unique<JournalText>(text);
    RecoveryJournal &journal = recovery->track(*source, journalHeader(text));
    // The entry owns the source, while the journal belongs to the recovery session and is only
    // pointed to.
    m_journals.push_back({&text, std::move(source), &journal});
    // Stored anew in another encoding, or to be written in another, the text's next records
    // would not fit the snapshot's.
    text.addListener({[&journal, &text](const DocumentChange &change) {
                          if (change.reencoded || change.fileBefore)
                              journal.rename(journalHeader(text));
                      },
                      {}});
}

// Texts are told apart by address, not by path, since several tabs may have no path. Null is an
// ordinary answer and callers have to expect it where recovery may be off.
RecoveryJournal *Program::journalOf(const TextDocument &text)
{
    for (const DocumentJournal &tracked : m_journals) {
        if (tracked.text == &text)
            return tracked.journal;
    }
    return nullptr;
}

void Program::stopJournal(TextDocument &text)
{
    // The journal is let go before its entry is erased, because erasing destroys the JournalText
    // the journal reads from. A journal being found implies that m_services.recovery is set.
    if (RecoveryJournal *journal = journalOf(text))
        m_services.recovery->untrack(*journal);
    std::erase_if(m_journals,
                  [&text](const DocumentJournal &tracked) { return tracked.text == &text; });
}

void Program::followShownDocument()
{
    TextDocument &text = m_mainWindow.text();
    // The encoding commands are pointed at the text now shown, so that a choice in the menu acts
    // on this tab.
    m_encodings.follow(text);
    // Two conditions make the text the file's: it has a file identity, and it was not modified
    // since. A new template has no identity and so does not count.
    m_preview.setTextIsTheFiles(text.fileIdentity().has_value() && !text.isModified());
    showEncoding();
    showLineBreak();
}

void Program::newTab()
{
    // loadTemplate goes to whichever document is current, so this relies on addDocument making the
    // new one current.
    m_mainWindow.addDocument();
    m_mainWindow.document().loadTemplate();
}

// The shown text is passed in, because the questions asked before exit may have brought another
// tab to the front by now.
void Program::keepSession(const TextDocument &shown)
{
    Session session;
    for (std::size_t i = 0; i < m_mainWindow.documentCount(); ++i) {
        const std::string &path = m_mainWindow.documentAt(i).path();
        if (path.empty())
            continue;
        // The index counts the documents kept, not the tabs. With tabs untitled, a, b and b shown,
        // session.shown becomes 1 and not 2. If the shown text has no path, the index keeps its
        // default.
        if (&m_mainWindow.documentAt(i) == &shown)
            session.shown = session.documents.size();
        session.documents.push_back({path, m_mainWindow.caretOf(i)});
    }
    m_services.recentFiles.storeSession(boundedSession(std::move(session)));
}

void Program::reopenLastSession()
{
    // Opening files and telling of missing ones can run an event loop in which the command is
    // given again. The second call finds the flag set and returns.
    if (std::exchange(m_reopeningSession, true))
        return;
    std::string missing;
    const TextDocument *shown = nullptr;
    for (std::size_t i = 0; i < m_lastSession.documents.size(); ++i) {
        const SessionDocument &document = m_lastSession.documents[i];
        // Files that are gone are collected, one path to a line, and told in a single message at
        // the end instead of one box each.
        if (!m_services.files.identity(document.path)) {
            missing.append(missing.empty() ? "" : "\n").append(document.path);
            continue;
        }
        // A document open already is left where the user has it.
        const bool wasOpen = openDocumentOf(document.path).has_value();
        // A file that could not be opened is left out, and the rest of the session goes on.
        if (!openInTab(document.path,
                       [this, &document] { return m_files.openFile(document.path); }))
            continue;
        // Both ends at the same offset place the caret without selecting anything.
        if (!wasOpen)
            m_mainWindow.editor().select(document.caret, document.caret);
        // Remembered as a text and not as a tab number, since more files are still to be opened.
        // indexOf turns it back into a number at the end, or into nothing if that text is no
        // longer open.
        if (i == m_lastSession.shown)
            shown = &m_mainWindow.text();
    }
    if (shown) {
        if (const std::optional<std::size_t> index = m_mainWindow.indexOf(*shown))
            m_mainWindow.showDocument(*index);
    }
    if (!missing.empty()) {
        m_services.prompts.tell(
            filledIn(translated(QT_TRANSLATE_NOOP("Tagwright",
                                                  "These files of the last session are no "
                                                  "longer there and were not opened:\n\n%1"))
                         .toStdString(),
                     {missing}),
            translated(QT_TRANSLATE_NOOP("Tagwright", "Reopen Last Session")).toStdString());
    }
    // Cleared after the message has been answered, so the command is ignored while that box is
    // open too.
    m_reopeningSession = false;
}

void Program::closeTab(std::size_t index)
{
    // The tab is shown first because mayClose asks about the current document; the user also sees
    // which text the question is about.
    m_mainWindow.showDocument(index);
    if (!m_files.mayClose())
        return;
    // The window keeps at least one document. Closing the last tab empties it and puts the
    // template in, where closing one of several removes it.
    if (m_mainWindow.documentCount() > 1) {
        m_mainWindow.closeDocument(index);
        return;
    }
    DocumentState &document = m_mainWindow.document();
    document.resetDocument();
    document.loadTemplate();
}

bool Program::mayExit()
{
    // With a single document the whole matter is left to m_files.exit(). The loop and the
    // discarding of journals below serve several tabs.
    if (m_mainWindow.documentCount() == 1)
        return m_files.exit();
    for (std::size_t i = 0; i < m_mainWindow.documentCount(); ++i) {
        // Unmodified texts raise no question, and their tabs are not brought to the front.
        if (!m_mainWindow.documentAt(i).isModified())
            continue;
        m_mainWindow.showDocument(i);
        // One refusal stops the exit with all tabs still open and their journals untouched.
        if (!m_files.mayClose())
            return false;
    }
    // Every text left unsaved was let go: its recovery file goes with it. Not before the last
    // answer, which may be Cancel and keep them all open.
    for (const DocumentJournal &tracked : m_journals)
        tracked.journal->discard();
    return true;
}

void Program::showNeighbour(int step)
{
    // Signed numbers let the step be -1. Adding count before the remainder keeps the sum from
    // going below zero: with 3 tabs, going back from tab 0 gives (0 - 1 + 3) % 3 = 2, and going on
    // from tab 2 gives (2 + 1 + 3) % 3 = 0. This holds for steps down to -count.
    const auto count = static_cast<std::ptrdiff_t>(m_mainWindow.documentCount());
    const auto current = static_cast<std::ptrdiff_t>(m_mainWindow.currentDocument());
    m_mainWindow.showDocument(static_cast<std::size_t>((current + step + count) % count));
}

std::optional<std::size_t> Program::openDocumentOf(const std::string &path)
{
    // Empty when the file cannot be identified, for instance because it is not there. Then an
    // equal path is the one way left to match.
    const std::optional<FileIdentity> file = m_services.files.identity(path);
    for (std::size_t i = 0; i < m_mainWindow.documentCount(); ++i) {
        const TextDocument &text = m_mainWindow.documentAt(i);
        if (text.path().empty())
            continue;
        if (text.path() == path)
            return i;
        // Another name of the same file: a link, or a path through another folder.
        const std::optional<FileIdentity> other = m_services.files.identity(text.path());
        // Both identities have to be known, and device and inode have to agree: inode numbers are
        // unique within one device and may repeat on another.
        if (file && other && file->device == other->device && file->inode == other->inode)
            return i;
    }
    return std::nullopt;
}

// Gives a path its own tab: an open document is shown again, an untouched template is used up, and
// otherwise a tab is added. The function passed in does the reading into the current tab and says
// whether it succeeded.
bool Program::openInTab(const std::string &path, const std::function<bool()> &open)
{
    // Already open counts as success without calling open, so the text is not read again and edits
    // in it stay.
    if (const std::optional<std::size_t> index = openDocumentOf(path)) {
        m_mainWindow.showDocument(*index);
        return true;
    }
    // Noted before a tab is added, to lead back to the user's tab if the file does not open.
    const std::size_t before = m_mainWindow.currentDocument();
    // An untouched template gives way to the file, so that no empty tab is left standing beside
    // it.
    const bool added = !isUntouchedTemplate(m_mainWindow.text());
    if (added)
        newTab();
    if (open())
        return true;
    // The tab was made for the file alone, and holds the template still.
    if (added) {
        // Undoes the adding alone. When the template's tab was used, there is nothing to close and
        // the view has not moved.
        m_mainWindow.closeDocument(m_mainWindow.currentDocument());
        m_mainWindow.showDocument(before);
    }
    return false;
}

bool Program::restore(RecoveredText &&recovered)
{
    // Each text restored comes back in a tab of its own.
    if (!isUntouchedTemplate(m_mainWindow.text()))
        newTab();
    // The document keeps its final break apart from its text, so the journal's bytes are split the
    // same way before they are put back.
    const SplitFile file = splitFinalBreak(recovered.bytes);
    DocumentState &document = m_mainWindow.document();
    // The journal holds the text as it was stored, its final break included; a journal
    // naming no encoding it knows is read as a file.
    if (const JournalEncoding *encoding = journalEncodingNamed(recovered.header.encoding)) {
        // The bytes go in as the journal stored them, with the encoding they are in and the one
        // the file is to have. A text from a UTF-16 file, for example, comes in as UTF-8 and is
        // still written as UTF-16.
        m_mainWindow.text().replaceText(std::make_unique<TextBuffer>(file.text), encoding->stored,
                                        encoding->file);
        // The document holds the final break in the file's encoding, while the journal has it in
        // the stored one. This reverses what JournalText::inUtf8 does when the journal is written.
        document.setFinalBreak(convertedBreak(file.finalBreak, encoding->stored, encoding->file));
    } else {
        m_mainWindow.area().setContents(file.text);
        document.setFinalBreak(file.finalBreak);
    }
    document.setDocumentFile(recovered.header.path);
    document.rememberFileIdentity(recovered.header.file);
    TextDocument &text = m_mainWindow.text();
    // The restored text is not what the file on disk holds, so it has to count as unsaved;
    // otherwise closing its tab would ask nothing.
    text.markModified();
    // Needs a journal to exist: start passes texts here when there is a recovery session, and with
    // one each document followed gets a journal.
    RecoveryJournal &journal = *journalOf(text);
    // Comes after the path, identity and encodings are set, because the header is built from them.
    journal.reset(journalHeader(text));
    // Written at once instead of at the journal's next turn, so that the answer tells the caller
    // whether the text is on disk again.
    return journal.writeNow().ok;
}

std::string Program::JournalText::finalBreak() const
{
    return inUtf8(m_text.finalBreak());
}

// The journal holds the text of a UTF-16 file as UTF-8, so a break taken from the file's bytes has
// to be converted to match. In UTF-16LE the bytes 0D 00 0A 00 become 0D 0A. For the other
// encodings the bytes pass through as they are. Bytes that do not convert give an empty string.
std::string Program::JournalText::inUtf8(std::string_view fileBytes) const
{
    const TextEncoding encoding = m_text.fileEncoding();
    if (!isUtf16(encoding))
        return std::string(fileBytes);
    return utf16ToUtf8(fileBytes, encoding).value_or(std::string());
}

std::size_t Program::JournalText::size() const
{
    // Has to equal the sum of the pieces forEachPiece hands out, so both add the same converted
    // break. A text of 100 bytes with a final CR LF counts 102.
    return m_text.size() + finalBreak().size();
}

void Program::JournalText::forEachPiece(const std::function<void(std::string_view)> &visit) const
{
    m_text.buffer().forEachPiece(visit);
    // The break is a temporary string that lives until this call returns, so a visitor that wants
    // to keep the bytes has to copy them. An empty break is visited as an empty piece.
    visit(finalBreak());
}

bool Program::JournalText::isModified() const
{
    return m_text.isModified();
}

void Program::JournalText::addChangeListener(std::function<void(const TextChange &)> listener)
{
    // One document change can reach the journal as two changes, the text's first and then the
    // final break's.
    m_text.addListener(
        {[this, listener = std::move(listener)](const DocumentChange &change) {
             listener(change.text);
             // The final break stands after the text in the journal.
             if (change.finalBreakBefore) {
                 // Its place is the end of the text as it now is, which is why the text's own
                 // change is reported first. If LF becomes CR LF after 100 bytes of text, the
                 // listener hears: at 100, 1 byte replaced by two. The string is a local so that
                 // it outlives the call it is passed to.
                 const std::string after = finalBreak();
                 listener({m_text.size(), inUtf8(*change.finalBreakBefore).size(), after});
             }
         },
         {}});
}

void Program::openGivenFile(const std::string &path)
{
    openInTab(path, [this, &path] { return m_files.openFile(path); });
}

void Program::openGivenFiles(const std::vector<std::string> &paths)
{
    // New paths join the queue before the flag is looked at. If opening a file asks a question and
    // more files arrive meanwhile, that inner call adds them and returns, and the loop already
    // running opens them in turn.
    m_givenFiles.insert(m_givenFiles.end(), paths.begin(), paths.end());
    if (std::exchange(m_openingGivenFiles, true))
        return;
    while (!m_givenFiles.empty()) {
        // Moved out and removed before opening, because the queue may grow during the call and a
        // reference into it should not be held across that.
        const std::string path = std::move(m_givenFiles.front());
        m_givenFiles.pop_front();
        openGivenFile(path);
    }
    m_openingGivenFiles = false;
}

void Program::showRecentFiles()
{
    const std::vector<std::string> &paths = m_recent.paths();
    // The menu has a fixed number of entries, and those beyond the list are hidden. The caption is
    // set under the same bound, since paths[i] does not exist past it.
    for (std::size_t i = 0; i < kMaximumRecentFiles; ++i) {
        QAction *entry = m_mainWindow.action(openRecentCommand(i));
        entry->setVisible(i < paths.size());
        if (i < paths.size())
            entry->setText(fromPathBytes(recentEntryCaption(i, paths[i])));
    }
    m_mainWindow.action(Command::ClearRecent)->setEnabled(!paths.empty());
}

void Program::keepingTheCaretsLine(const std::function<void()> &command)
{
    TextView &view = m_mainWindow.editor();
    TextDocument &text = m_mainWindow.text();
    // Both line numbers are taken before the command runs, while the old text is still there to
    // count in.
    const std::size_t line = text.buffer().lineOf(view.caret());
    const std::size_t top = view.topPlace().line;
    bool replaced = false;
    // The second function of a listener is called when the text is replaced. That tells a text
    // stored anew from a choice that changed nothing in it or was called off.
    const TextDocument::ListenerId listening =
        text.addListener({{}, [&replaced] { replaced = true; }});
    command();
    // Taken off before this function returns, because the listener writes to a local variable.
    text.removeListener(listening);
    // Offsets into the bytes as they were stored say nothing of the new ones; lines do.
    if (!replaced || &view.document() != &text)
        return;
    const TextBuffer &buffer = text.buffer();
    const std::size_t start = buffer.lineStart(std::min(line, buffer.lineCount() - 1));
    view.setPosition({{start, start}, std::min(top, buffer.lineCount() - 1), 0, 0});
}

void Program::showViewSettings()
{
    ViewSurface &surface = m_mainWindow;
    // Each row ties together a setting, the function of the view that applies it and the menu item
    // that shows it. All rows are applied again each time, whichever setting changed, so a new
    // setting needs a row and no code here.
    for (const ViewSettingRow &row : viewSettingRows()) {
        (surface.*row.apply)(m_viewSettings.*row.member);
        m_mainWindow.action(row.command)->setChecked(m_viewSettings.*row.member);
    }
}

void Program::showEncoding()
{
    // Compares the encoding the file is written in, not the one the text is held in, which may be
    // UTF-8 for a file of another encoding.
    for (const auto &[command, encoding] : kEncodingItems)
        m_mainWindow.action(command)->setChecked(encoding == m_mainWindow.text().fileEncoding());
}

void Program::followLineBreaks()
{
    // The line break commands have to follow LineBreaksWindows in the enumeration in the same
    // order as kConvertibleLineEnds. Index 0 gives LineBreaksWindows itself and index 1 the
    // command after it. Reordering one without the other ties items to the wrong conversion.
    const auto commandOf = [](std::size_t index) {
        return static_cast<Command>(static_cast<std::size_t>(Command::LineBreaksWindows) + index);
    };
    for (std::size_t i = 0; i < std::size(kConvertibleLineEnds); ++i) {
        m_commands.set(commandOf(i), [this, end = kConvertibleLineEnds[i]] {
            m_mainWindow.editor().convertLineBreaks(end);
        });
    }
    // A file's final break is set after its text.
    m_mainWindow.document().addResetListener(
        [this](const std::optional<FileIdentity> &) { showLineBreak(); });
    // Clicking a checkable item changes its own mark, so the marks are set again from the text
    // just before the menu opens. Without a menu of that name there is nothing to connect.
    if (auto *menu = m_mainWindow.findChild<QMenu *>(QStringLiteral("mnuLineBreaks")))
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { showLineBreak(); });
    showLineBreak();
}

void Program::showLineBreak()
{
    // Checks the document's own break, whatever made it so: a conversion, an undo, a file.
    const LineEnd own = lineEndOf(m_mainWindow.text().lineBreak());
    // Each item is set, not just the matching one, so the former mark goes away. A break that is
    // not in the table leaves them all unchecked.
    for (std::size_t i = 0; i < std::size(kConvertibleLineEnds); ++i) {
        const auto command =
            static_cast<Command>(static_cast<std::size_t>(Command::LineBreaksWindows) + i);
        m_mainWindow.action(command)->setChecked(kConvertibleLineEnds[i] == own);
    }
}

void Program::toggleViewSetting(bool ViewSettings::*setting)
{
    // The setting is changed first; showViewSettings and the store then both work from
    // m_viewSettings, so window, menu and stored settings agree.
    m_viewSettings.*setting = !(m_viewSettings.*setting);
    showViewSettings();
    m_services.viewSettings.store(m_viewSettings);
}

void Program::setZoom(int zoom)
{
    // An unchanged zoom, such as a step beyond the last one or a reset at 0, does not write the
    // settings again.
    if (zoom == m_viewSettings.zoom)
        return;
    m_viewSettings.zoom = zoom;
    m_mainWindow.editor().setZoom(zoom);
    m_services.viewSettings.store(m_viewSettings);
}

void Program::zoomBy(int steps)
{
    // The steps are worked out from the editor font's point size together with the present zoom.
    const auto size = static_cast<float>(m_mainWindow.editor().font().pointSizeF());
    int zoom = m_viewSettings.zoom;
    // One of the two loops runs, depending on the sign: 2 zooms in twice, -1 zooms out once, 0
    // leaves the zoom as it is. The result is set once at the end, so several steps cost a single
    // store.
    for (; steps > 0; --steps)
        zoom = zoomedIn(size, zoom);
    for (; steps < 0; ++steps)
        zoom = zoomedOut(size, zoom);
    setZoom(zoom);
}

void Program::registerHandlers()
{
    const MarkupTarget target = m_mainWindow.markupTarget();
    // The handlers below capture this reference by reference, which binds them to the service
    // itself and not to this local name, so they stay valid after the function returns.
    ChooserService &chooser = m_services.chooser;
    QWidget *window = &m_mainWindow;
    const std::pair<Command, std::function<void()>> handlers[] = {
        {Command::New, [this] { m_files.newDocument(); }},
        {Command::Open, [this] { m_files.open(); }},
        {Command::Save, [this] { m_files.save(); }},
        {Command::SaveAs, [this] { m_files.saveAs(); }},
        {Command::Print, [this] { m_files.print(); }},
        {Command::PrintPreview, [this] { m_files.printPreview(); }},
        {Command::ExportPdf, [this] { m_files.exportPdf(); }},
        {Command::Exit,
         [this] {
             // Exit's questions show the tabs they ask about; the session keeps the user's.
             const TextDocument &shown = m_mainWindow.text();
             if (!mayExit())
                 return;
             // Reached once the questions are answered, so an exit that was called off leaves the
             // stored session as it was.
             keepSession(shown);
             m_endProgram();
         }},
        {Command::NewTab, [this] { newTab(); }},
        {Command::OpenInNewTab,
         [this] {
             // The file is chosen before openInTab is called, so calling off the choice adds no
             // tab.
             if (const std::optional<std::string> path = m_files.chooseFileToOpen())
                 openInTab(*path, [this, &path] { return m_files.openFile(*path); });
         }},
        {Command::CloseTab, [this] { closeTab(m_mainWindow.currentDocument()); }},
        {Command::NextTab, [this] { showNeighbour(1); }},
        {Command::PreviousTab, [this] { showNeighbour(-1); }},
        {Command::Cut, [target] { cut(target); }},
        {Command::Copy, [target] { copy(target); }},
        {Command::Paste, [target] { paste(target); }},
        {Command::Undo, [this] { m_mainWindow.editor().undo(); }},
        {Command::Redo, [this] { m_mainWindow.editor().redo(); }},
        {Command::SelectAll, [this] { m_mainWindow.editor().selectAll(); }},
        {Command::Find, [this] { m_search.find(); }},
        {Command::FindNext, [this] { m_search.findNext(); }},
        {Command::FindPrevious, [this] { m_search.findPrevious(); }},
        {Command::Replace, [this] { m_search.replace(); }},
        {Command::GoToLine, [this] { m_search.goToLine(); }},
        {Command::GoToMatchingTag, [this] { m_mainWindow.editor().goToMatch(); }},
        {Command::Template, [this] { m_files.defaultTemplate(); }},
        {Command::Embedding, [this, target] { m_embedding.run(target); }},
        {Command::Form, [this] { m_formDialog.show(); }},
        {Command::BodyColors, [this] { m_bodyDialog.show(); }},
        {Command::Font, [this] { chooseFont(m_chooser, m_rememberedLook); }},
        {Command::TextColor, [this] { chooseTextColor(m_chooser, m_rememberedLook); }},
        {Command::TextBackground, [this] { chooseTextBackground(m_chooser, m_rememberedLook); }},
        {Command::ZoomIn, [this] { zoomBy(1); }},
        {Command::ZoomOut, [this] { zoomBy(-1); }},
        {Command::ResetZoom, [this] { setZoom(0); }},
        {Command::ShowLinks, [this] { m_palettes.toggle(Palette::Link); }},
        {Command::ShowHeadings, [this] { m_palettes.toggle(Palette::Headings); }},
        {Command::ShowFormatting, [this] { m_palettes.toggle(Palette::Format); }},
        {Command::LinkDialog,
         [target, &chooser, window] { showLinkDialog(target, chooser, window); }},
        {Command::ImageDialog,
         [target, &chooser, window] { showImageDialog(target, chooser, window); }},
        {Command::RuleDialog, [this] { m_ruleDialog.show(); }},
        {Command::ClearRecent, [this] { m_recent.clear(); }},
        {Command::ReopenSession, [this] { reopenLastSession(); }},
        {Command::CheckHtml, [this] { m_htmlCheck.run(); }},
        {Command::PreviewInBrowser, [this] { m_preview.run(); }},
        {Command::KeyboardShortcuts, [this] { m_shortcuts.show(); }},
        {Command::About, [this] { m_about.show(); }},
    };
    for (const auto &[command, handler] : handlers)
        m_commands.set(command, handler);
    for (const ViewSettingRow &row : viewSettingRows())
        m_commands.set(row.command, [this, member = row.member] { toggleViewSetting(member); });
    for (const auto &[command, encoding] : kEncodingItems) {
        m_commands.set(command, [this, chosen = encoding] {
            // The choice may store the text anew and so lose the caret, hence the wrapper that
            // puts it back on its line.
            keepingTheCaretsLine([&] { m_encodings.choose(chosen); });
            // The item clicked checked itself, whether or not the choice was made.
            showEncoding();
        });
    }
    // Also sets the handlers of the line break commands, so it belongs before the check in the
    // constructor that no command was left out.
    followLineBreaks();
    // Undo and Redo are greyed while there is nothing to undo or redo.
    TextView &view = m_mainWindow.editor();
    // The signals connected below tell of changes from now on, so the present state is set by
    // hand.
    m_mainWindow.action(Command::Undo)->setEnabled(m_mainWindow.text().canUndo());
    m_mainWindow.action(Command::Redo)->setEnabled(m_mainWindow.text().canRedo());
    QObject::connect(&view, &TextView::undoAvailable, m_mainWindow.action(Command::Undo),
                     &QAction::setEnabled);
    QObject::connect(&view, &TextView::redoAvailable, m_mainWindow.action(Command::Redo),
                     &QAction::setEnabled);

    for (std::size_t i = 0; i < kMaximumListedDocuments; ++i) {
        // The number of tabs changes while the program runs, so the index is checked when the
        // command is given and not when it is registered.
        m_commands.set(showDocumentCommand(i), [this, i] {
            if (i < m_mainWindow.documentCount())
                m_mainWindow.showDocument(i);
        });
    }
    for (std::size_t i = 0; i < kMaximumRecentFiles; ++i) {
        m_commands.set(openRecentCommand(i), [this, i] {
            // A copy: opening the file moves it to the front of the list.
            if (i < m_recent.paths().size()) {
                const std::string path = m_recent.paths()[i];
                openInTab(path, [this, &path] { return m_files.openRecent(path); });
            }
        });
    }

    // The markup commands run the row of their own table that the command names.
    Prompts &prompts = m_services.prompts;
    // Rows of other kinds are passed over here; their handlers are set above. The command is
    // captured as a copy.
    for (const CommandRow &row : commandRows()) {
        const Command command = row.command;
        if (row.kind == CommandKind::FixedMarkup)
            m_commands.set(command, [target, command] { runFixedCommand(target, command); });
        else if (row.kind == CommandKind::PromptedMarkup)
            m_commands.set(command, [target, &prompts, command] {
                runPromptedCommand(target, prompts, command);
            });
    }
}

std::vector<ShortcutEntry> programKeys()
{
    std::vector<ShortcutEntry> keys;
    // An item is named by its menus' captions and its own, without their access keys.
    QHash<QString, QString> names;
    // The rows have to list a menu before its items, since an item's name is put together from its
    // parent's, looked up in names. "Save" under "File" becomes "File > Save", and a deeper item
    // carries the whole chain.
    for (const MenuRow &row : mainMenuRows()) {
        const QString caption = withoutAccessKey(translated(row.caption));
        const QString parent = names.value(fromUtf8Exact(row.parent));
        const QString name = parent.isEmpty() ? caption : parent + QLatin1String(" > ") + caption;
        // Entered before the shortcut is looked at: a submenu without a key still has to be found
        // by the items under it.
        names.insert(fromUtf8Exact(row.name), name);
        if (row.shortcut.empty())
            continue;
        keys.push_back(
            {QKeySequence(fromUtf8Exact(row.shortcut)).toString(QKeySequence::NativeText), name});
        // A further key for the same item gets an entry of its own under the same name. Rows
        // without a main shortcut have been passed over by now, so alternates are listed beside
        // one.
        for (const MenuAlternateKey &alternate : menuAlternateKeys()) {
            if (alternate.name == row.name)
                keys.push_back({QKeySequence(fromUtf8Exact(alternate.shortcut))
                                    .toString(QKeySequence::NativeText),
                                name});
        }
    }
    // The markup keys, named as their buttons' tips name them.
    for (const CommandKey &key : commandKeys())
        keys.push_back({QKeySequence(fromUtf8Exact(key.key)).toString(QKeySequence::NativeText),
                        translated(fixedCommandRowFor(key.command).title)});
    // These come last: the list runs from the menus' keys through the markup keys to the fixed
    // ones.
    for (const FixedKey &key : fixedKeys())
        keys.push_back({QKeySequence(fromUtf8Exact(key.keys)).toString(QKeySequence::NativeText),
                        translated(key.does)});
    return keys;
}

void requireEveryHandler(const CommandRegistry &commands)
{
    // Run at the end of registration in the constructor, so a command added without a handler
    // shows up on the first start and not when someone chooses it.
    const std::vector<Command> missing = commands.missing();
    if (missing.empty())
        return;
    std::string names;
    for (const Command command : missing)
        names.append(names.empty() ? "" : ", ").append(rowOf(command).name);
    // qFatal logs the message and then ends the program. The names are gathered first so that one
    // run reports all the commands concerned.
    qFatal("Commands without a handler: %s", names.c_str());
}

} // namespace tagwright
