// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/browser_preview.h"
#include "core/command_registry.h"
#include "core/encoding_commands.h"
#include "core/file_commands.h"
#include "core/recent_files.h"
#include "core/view_settings.h"
#include "core/window_chooser.h"
#include "dialogs/body_dialog.h"
#include "dialogs/embedding.h"
#include "dialogs/form_dialog.h"
#include "dialogs/html_check.h"
#include "dialogs/keyboard_shortcuts.h"
#include "dialogs/rule_dialog.h"
#include "dialogs/search_commands.h"
#include "mainwindow/main_window.h"
#include "notice/about_box.h"
#include "palettes/palettes.h"
#include "platform/recovery_guard.h"
#include "platform/text_view_look.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tagwright {

class Browser;
class Clipboard;
class HtmlChecker;
class RecoveryJournal;
class RecoverySession;
struct RecoveredText;
struct TextChange;
class FileStore;
class Printer;
class Prompts;

// What the program works through: the system's services in the program, scripted ones in
// tests.
struct ProgramServices {
    Clipboard &clipboard;
    Prompts &prompts;
    ChooserService &chooser;
    FileStore &files;
    Printer &printer;
    RecentFileStore &recentFiles;
    Browser &browser;
    const HtmlChecker &htmlChecker;
    ViewSettingsStore &viewSettings;
    // This run's recovery files; none in tests that do not ask for them.
    RecoverySession *recovery = nullptr;
};

// The whole program: the main window, its palettes and dialogs, and the handler of every
// command. Making it fills the command table; a command left without a handler ends the
// program there, before any window shows. Exit, also run by closing the main window, calls
// endProgram when the program is to end. Running out of memory anywhere the user starts
// something is told through its prompts, in one message (core/out_of_memory.h).
class Program {
public:
    Program(const ProgramServices &services, std::function<void()> endProgram);
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
    ~Program();

    // The start-up sequence up to showing the main window: centre it, load the template,
    // show the notice modally, then the palettes. The caller shows the main window.
    void start();
    // The same with a notice the caller showed before the program was built (see
    // showPainted()): `waitForNotice` returns once it is closed.
    void start(const std::function<void()> &waitForNotice);
    // Opens the file given on the command line as Open would, without its chooser: the
    // template stays, with a message, when it cannot be read.
    void openGivenFile(const std::string &path);
    // Opens each file in order as openGivenFile does. Files given while a message of an
    // earlier one is shown wait for it and then open in their turn.
    void openGivenFiles(const std::vector<std::string> &paths);

    MainWindow &mainWindow() { return m_mainWindow; }
    Palettes &palettes() { return m_palettes; }
    CommandRegistry &commands() { return m_commands; }

private:
    // The Palettes' view of the main window.
    class MainWindowHost final : public PaletteHost {
    public:
        explicit MainWindowHost(MainWindow &window)
            : m_window(window)
        {}
        QWidget &mainWindow() override;
        void checkWindowItem(Command toggle, bool checked) override;
        void activateMainWindow() override;

    private:
        MainWindow &m_window;
    };

    // The document as its recovery file follows it: the bytes Save writes, the text and then
    // its final line break (in UTF-8 for a UTF-16 file, whose journal names its encoding).
    class JournalText {
    public:
        explicit JournalText(TextDocument &text)
            : m_text(text)
        {}
        std::size_t size() const;
        void forEachPiece(const std::function<void(std::string_view)> &visit) const;
        bool isModified() const;
        void addChangeListener(std::function<void(const TextChange &)> listener);

    private:
        std::string finalBreak() const;
        // Bytes of the document's file as the journal keeps them: UTF-8 for a UTF-16 file.
        std::string inUtf8(std::string_view fileBytes) const;
        TextDocument &m_text;
    };

    // One open document's recovery file, and the text it reads.
    struct DocumentJournal {
        TextDocument *text;
        std::unique_ptr<JournalText> source;
        RecoveryJournal *journal;
    };

    void registerHandlers();
    // Tells the recovery failures in a message.
    void tellRecoveryFailures(RecoverySession &recovery);
    // What follows every open document: the menus' checks, Preview in Browser and its
    // recovery file, from the text it starts with on.
    void followDocument(TextDocument &text);
    // The editing area shows another document: what follows the current one follows it.
    void followShownDocument();
    // The recovery file of the document; nullptr without recovery files.
    RecoveryJournal *journalOf(const TextDocument &text);
    void stopJournal(TextDocument &text);
    // Closes the document at `index`, asking first when it changed; the last one open
    // becomes a new document from the template instead.
    void closeTab(std::size_t index);
    // Exit's questions: with one document the File menu's Exit, with several each changed
    // document's, its tab shown. True when the program is to end.
    bool mayExit();
    void showNeighbour(int step);
    // Opens the file at path, as `open` reads it into the current document, in a tab of its
    // own: its open tab when it is open already, the current tab when that holds the
    // untouched template, a new one otherwise (closed again when the file is not read).
    bool openInTab(const std::string &path, const std::function<bool()> &open);
    std::optional<std::size_t> openDocumentOf(const std::string &path);
    // A new untitled document from the template in a tab of its own, asking nothing.
    void newTab();
    // Keeps the documents open now, those with a file, for the next run's Reopen Last Session,
    // with `shown` as the one to show.
    void keepSession(const TextDocument &shown);
    // Opens the last session's files in tabs of their own, in order, each at its caret, and
    // shows the one that was shown; one message names those no longer there.
    void reopenLastSession();
    // Checks the Line Breaks item of the document's own break.
    void showLineBreak();
    // Keeps Preview in Browser told whether the text is still its file's.
    void followWhetherTheTextIsTheFiles();
    // Puts a recovered text in as the document, titled and modified; true once it is safe
    // in this run's own recovery file.
    bool restore(RecoveredText &&recovered);
    // Puts the recent files into File > Open Recent's entries.
    void showRecentFiles();
    // Shows the View menu's choices in the window and checks their items.
    void showViewSettings();
    // Runs the Line Breaks choices, and keeps the document's own one checked.
    void followLineBreaks();
    // Turns one of the View menu's choices over and keeps it for the next run.
    void toggleViewSetting(bool ViewSettings::*setting);
    // Shows the text at the zoom and keeps it for the next run.
    void setZoom(int zoom);
    // Zooms in (positive) or out by steps of a point.
    void zoomBy(int steps);
    // Checks Document > Encoding's item of the document's encoding.
    void showEncoding();
    // Runs a command that may read the text anew (an encoding's): the caret then stands at the
    // start of the line it was on, and the view shows the same lines.
    void keepingTheCaretsLine(const std::function<void()> &command);

    // The main window's chooser: the document files, the font and the colours.
    WindowChooser m_chooser;
    ProgramServices m_services;
    std::function<void()> m_endProgram;
    CommandRegistry m_commands;
    MainWindow m_mainWindow;
    MainWindowHost m_host;
    Palettes m_palettes;
    TextViewLook m_look;
    FileCommands m_files;
    EncodingCommands m_encodings;
    KeptRuleDialog m_ruleDialog;
    ModelessDialog<FormDialog> m_formDialog;
    ModelessDialog<BodyDialog> m_bodyDialog;
    Embedding m_embedding;
    std::vector<DocumentJournal> m_journals;
    RecentFiles m_recent;
    // The session the last run left, for Reopen Last Session; while it is being reopened, a
    // message it shows may not start it again.
    Session m_lastSession;
    bool m_reopeningSession = false;
    // A desktop session's end ends the program by a signal, past Exit: the files open are
    // kept for Reopen Last Session all the same.
    AtSignalledEnd m_keepingSessionAtSignal{[this] { keepSession(m_mainWindow.text()); }};
    ViewSettings m_viewSettings;
    // What the Font Options commands change: the editing area, kept in m_viewSettings.
    RememberedLook m_rememberedLook{m_look, m_viewSettings,
                                    [this] { m_services.viewSettings.store(m_viewSettings); }};
    ModelessDialog<KeyboardShortcutsWindow> m_shortcuts;
    ModelessDialog<AboutBox> m_about;
    SearchCommands m_search;
    BrowserPreview m_preview;
    HtmlCheck m_htmlCheck;
    // The files of openGivenFiles still to open, and whether they are being opened.
    std::deque<std::string> m_givenFiles;
    bool m_openingGivenFiles = false;
};

// Every key of the program, in the order of the menus, then the editing area's and the
// windows' own keys: what Help > Keyboard Shortcuts lists.
std::vector<ShortcutEntry> programKeys();

// Ends the program with a message naming every command of `commands` that has no handler;
// returns when all have one.
void requireEveryHandler(const CommandRegistry &commands);

} // namespace tagwright
