// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tagwright {

// Every command of the program, whichever menu item, toolbar image or button starts it.
enum class Command {
    // File
    New,
    Open,
    Save,
    SaveAs,
    Print,
    PrintPreview,
    ExportPdf,
    Exit,
    // Edit
    Cut,
    Copy,
    Paste,
    Undo,
    Redo,
    SelectAll,
    // Search
    Find,
    FindNext,
    FindPrevious,
    Replace,
    GoToLine,
    // Formatting and Document
    Template,
    Embedding,
    Form,
    BodyColors,
    // Font Options
    Font,
    TextColor,
    TextBackground,
    // The Window menu's palette toggles
    ShowLinks,
    ShowHeadings,
    ShowFormatting,
    // The View menu's check items
    LineNumbers,
    StatusBar,
    HighlightHtml,
    WordWrap,
    // The fixed markup commands (core/fixed_commands.h)
    Heading1,
    Heading2,
    Heading3,
    Heading4,
    Heading5,
    Heading6,
    Bold,
    Italic,
    Underline,
    Preformatted,
    Blink,
    Centre,
    Break,
    ListItem,
    DefinitionTerm,
    OrderedList,
    UnorderedList,
    DefinitionList,
    // The prompted markup commands (core/prompted_commands.h)
    FontSize,
    Anchor,
    // The dialogs the palettes open
    LinkDialog,
    ImageDialog,
    RuleDialog,
    // File > Open Recent: its ten entries, in their order, and Clear List
    OpenRecent1,
    OpenRecent2,
    OpenRecent3,
    OpenRecent4,
    OpenRecent5,
    OpenRecent6,
    OpenRecent7,
    OpenRecent8,
    OpenRecent9,
    OpenRecent10,
    ClearRecent,
    // Document > Check HTML and View > Preview in Browser
    CheckHtml,
    PreviewInBrowser,
    // View's zoom
    ZoomIn,
    ZoomOut,
    ResetZoom,
    // Document > Encoding, in its order
    EncodingUtf8,
    EncodingUtf8WithMark,
    EncodingLatin1,
    EncodingWindows1252,
    EncodingUtf16Le,
    EncodingUtf16Be,
    // Edit > Auto Indent, and Document > Line Breaks' three choices in the order of
    // kConvertibleLineEnds (core/line_breaks.h)
    AutoIndent,
    LineBreaksWindows,
    LineBreaksUnix,
    LineBreaksMac,
    // Help
    KeyboardShortcuts,
    About,
    // The typing help: the Edit menu's check items and Search > Go to Matching Tag
    CloseTags,
    InsertEndTags,
    CompleteNames,
    GoToMatchingTag,
    // The documents' tabs: File's New Tab, Open in New Tab and Close Tab, the Window menu's
    // Next Tab and Previous Tab, then its list of the open documents in tab order
    NewTab,
    OpenInNewTab,
    CloseTab,
    NextTab,
    PreviousTab,
    ShowDocument1,
    ShowDocument2,
    ShowDocument3,
    ShowDocument4,
    ShowDocument5,
    ShowDocument6,
    ShowDocument7,
    ShowDocument8,
    ShowDocument9,
    ShowDocument10,
    // File > Open Recent > Reopen Last Session
    ReopenSession,
    Count
};

inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::Count);

enum class CommandKind {
    File,
    Edit,
    Search,
    Display,
    WindowToggle,
    ViewToggle,    // the kept choices of the View menu, and Auto Indent
    ElementDialog, // Form, Body and the palettes' Link, Image and Rule dialogs; Embedding
    FixedMarkup,
    PromptedMarkup,
    Tool, // works with the page as a whole: checking it, showing it in the browser
    Help,
    Tabs, // opens, closes and shows the documents' tabs
};

// What a command is. The markup commands of a kind share one handler, which looks the
// command up in its kind's own table.
struct CommandRow {
    Command command;
    CommandKind kind;
    std::string_view name; // for messages about the table and for tests
};

// One row per command, in the order of Command.
std::span<const CommandRow> commandRows();
const CommandRow &rowOf(Command command);

// A key that runs a command while the main window or a palette is the active window, beside
// the menu items' own shortcuts (mainwindow/menus.cpp), which no key here may repeat.
struct CommandKey {
    Command command;
    std::string_view key; // in QKeySequence's portable text, e.g. "Ctrl+B"
};

// One row per command with a key, in the order of Command.
std::span<const CommandKey> commandKeys();
// The command's key; empty when it has none.
std::string_view keyOf(Command command);

// How many documents the Window menu lists, in tab order; others are reached by their tabs.
inline constexpr std::size_t kMaximumListedDocuments = 10;
// The Window menu's entry of the document at `index` (from 0, below kMaximumListedDocuments).
Command showDocumentCommand(std::size_t index);

// The Open Recent entry at `index` (from 0, below kMaximumRecentFiles), and back.
Command openRecentCommand(std::size_t index);
std::optional<std::size_t> openRecentIndex(Command command);

// What windows start commands through: they know a command by its id only.
class CommandRunner {
public:
    CommandRunner() = default;
    CommandRunner(const CommandRunner &) = delete;
    CommandRunner &operator=(const CommandRunner &) = delete;
    virtual ~CommandRunner() = default;

    // Runs the command's handler; false when it has none.
    virtual bool run(Command command) = 0;
};

} // namespace tagwright
