// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/menus.h"

#include "platform/qt_text.h"
#include "platform/translation.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tagwright {

namespace {

using enum MenuRowKind;

// Holds the menu bar as one table and turns it into Qt menus and actions. buildMenus() walks the
// rows once, top to bottom, so their order is both the order on screen and the order of
// construction: a menu's row must stand above every row that names it as parent. Names tie entries
// to their menus and to the alternate keys by exact match, case included, as in "mnufile". A row's
// command picks its slot in the array buildMenus() returns, and is also what menuShortcutOf()
// searches by.
constexpr MenuRow kRows[] = {
    {Menu, "mnufile", QT_TRANSLATE_NOOP("Tagwright", "&File"), "", {}, ""},
    {Item, "mnuNew", QT_TRANSLATE_NOOP("Tagwright", "&New"), "Ctrl+N", Command::New, "mnufile"},
    {Item, "mnuOpen", QT_TRANSLATE_NOOP("Tagwright", "&Open"), "Ctrl+O", Command::Open, "mnufile"},
    {Menu, "mnuRecent", QT_TRANSLATE_NOOP("Tagwright", "Open &Recent"), "", {}, "mnufile"},
    {Item, "mnuRecent1", "", "", Command::OpenRecent1, "mnuRecent"},
    {Item, "mnuRecent2", "", "", Command::OpenRecent2, "mnuRecent"},
    {Item, "mnuRecent3", "", "", Command::OpenRecent3, "mnuRecent"},
    {Item, "mnuRecent4", "", "", Command::OpenRecent4, "mnuRecent"},
    {Item, "mnuRecent5", "", "", Command::OpenRecent5, "mnuRecent"},
    {Item, "mnuRecent6", "", "", Command::OpenRecent6, "mnuRecent"},
    {Item, "mnuRecent7", "", "", Command::OpenRecent7, "mnuRecent"},
    {Item, "mnuRecent8", "", "", Command::OpenRecent8, "mnuRecent"},
    {Item, "mnuRecent9", "", "", Command::OpenRecent9, "mnuRecent"},
    {Item, "mnuRecent10", "", "", Command::OpenRecent10, "mnuRecent"},
    {Separator, "mnuSepRecent", "", "", {}, "mnuRecent"},
    {Item, "mnuClearRecent", QT_TRANSLATE_NOOP("Tagwright", "&Clear List"), "",
     Command::ClearRecent, "mnuRecent"},
    {Separator, "mnuSepSession", "", "", {}, "mnuRecent"},
    {Item, "mnuReopenSession", QT_TRANSLATE_NOOP("Tagwright", "Reopen Last &Session"), "",
     Command::ReopenSession, "mnuRecent"},
    {Item, "mnuSave1", QT_TRANSLATE_NOOP("Tagwright", "&Save"), "Ctrl+S", Command::Save, "mnufile"},
    {Item, "mnuSave", QT_TRANSLATE_NOOP("Tagwright", "Save &As"), "", Command::SaveAs, "mnufile"},
    {Separator, "mnuSep1", "", "", {}, "mnufile"},
    {Item, "mnuPrint", QT_TRANSLATE_NOOP("Tagwright", "&Print"), "", Command::Print, "mnufile"},
    {Item, "mnuPrintPreview", QT_TRANSLATE_NOOP("Tagwright", "Print Pre&view..."), "",
     Command::PrintPreview, "mnufile"},
    {Item, "mnuExportPdf", QT_TRANSLATE_NOOP("Tagwright", "Export as P&DF..."), "",
     Command::ExportPdf, "mnufile"},
    {Separator, "mnuSep4", "", "", {}, "mnufile"},
    {Item, "mnuExit", QT_TRANSLATE_NOOP("Tagwright", "E&xit"), "", Command::Exit, "mnufile"},
    {Separator, "mnuSepTabs", "", "", {}, "mnufile"},
    {Item, "mnuNewTab", QT_TRANSLATE_NOOP("Tagwright", "New &Tab"), "Ctrl+T", Command::NewTab,
     "mnufile"},
    {Item, "mnuOpenInNewTab", QT_TRANSLATE_NOOP("Tagwright", "Open in New Ta&b..."), "Ctrl+Shift+O",
     Command::OpenInNewTab, "mnufile"},
    {Item, "mnuCloseTab", QT_TRANSLATE_NOOP("Tagwright", "&Close Tab"), "Ctrl+W", Command::CloseTab,
     "mnufile"},

    {Menu, "mnuEdit", QT_TRANSLATE_NOOP("Tagwright", "&Edit"), "", {}, ""},
    {Item, "mnuCut", QT_TRANSLATE_NOOP("Tagwright", "&Cut"), "Ctrl+X", Command::Cut, "mnuEdit"},
    {Item, "mnuCopy", QT_TRANSLATE_NOOP("Tagwright", "&Copy"), "Ctrl+C", Command::Copy, "mnuEdit"},
    {Item, "mnuPaste", QT_TRANSLATE_NOOP("Tagwright", "&Paste"), "Ctrl+V", Command::Paste,
     "mnuEdit"},
    {Separator, "mnuSepEdit", "", "", {}, "mnuEdit"},
    {Item, "mnuUndo", QT_TRANSLATE_NOOP("Tagwright", "&Undo"), "Ctrl+Z", Command::Undo, "mnuEdit"},
    {Item, "mnuRedo", QT_TRANSLATE_NOOP("Tagwright", "&Redo"), "Ctrl+Shift+Z", Command::Redo,
     "mnuEdit"},
    {Item, "mnuSelectAll", QT_TRANSLATE_NOOP("Tagwright", "Select &All"), "Ctrl+A",
     Command::SelectAll, "mnuEdit"},
    {Separator, "mnuSepIndent", "", "", {}, "mnuEdit"},
    {CheckItem, "mnuAutoIndent", QT_TRANSLATE_NOOP("Tagwright", "Auto &Indent"), "",
     Command::AutoIndent, "mnuEdit"},
    {CheckItem, "mnuCloseTags", QT_TRANSLATE_NOOP("Tagwright", "C&lose Tags"), "",
     Command::CloseTags, "mnuEdit"},
    {CheckItem, "mnuInsertEndTags", QT_TRANSLATE_NOOP("Tagwright", "Insert &End Tags"), "",
     Command::InsertEndTags, "mnuEdit"},
    {CheckItem, "mnuCompleteNames", QT_TRANSLATE_NOOP("Tagwright", "Complete &Names"), "",
     Command::CompleteNames, "mnuEdit"},

    {Menu, "mnuSearch", QT_TRANSLATE_NOOP("Tagwright", "&Search"), "", {}, ""},
    {Item, "mnuFind", QT_TRANSLATE_NOOP("Tagwright", "&Find..."), "Ctrl+Shift+F", Command::Find,
     "mnuSearch"},
    {Item, "mnuFindNext", QT_TRANSLATE_NOOP("Tagwright", "Find &Next"), "F3", Command::FindNext,
     "mnuSearch"},
    {Item, "mnuFindPrevious", QT_TRANSLATE_NOOP("Tagwright", "Find &Previous"), "Shift+F3",
     Command::FindPrevious, "mnuSearch"},
    {Item, "mnuReplace", QT_TRANSLATE_NOOP("Tagwright", "&Replace..."), "Ctrl+H", Command::Replace,
     "mnuSearch"},
    {Separator, "mnuSepSearch", "", "", {}, "mnuSearch"},
    {Item, "mnuGoToLine", QT_TRANSLATE_NOOP("Tagwright", "&Go to Line..."), "Ctrl+G",
     Command::GoToLine, "mnuSearch"},
    {Item, "mnuGoToMatchingTag", QT_TRANSLATE_NOOP("Tagwright", "Go to &Matching Tag"), "Ctrl+M",
     Command::GoToMatchingTag, "mnuSearch"},

    {Menu, "mnuFormatting", QT_TRANSLATE_NOOP("Tagwright", "Form&atting"), "", {}, ""},
    {Item, "mnuTemplate", QT_TRANSLATE_NOOP("Tagwright", "&Default Template"), "",
     Command::Template, "mnuFormatting"},
    {Item, "mnuEmbed", QT_TRANSLATE_NOOP("Tagwright", "&Embedding"), "", Command::Embedding,
     "mnuFormatting"},
    {Item, "mnuForm", QT_TRANSLATE_NOOP("Tagwright", "&Form"), "", Command::Form, "mnuFormatting"},

    {Menu, "mnuDoc", QT_TRANSLATE_NOOP("Tagwright", "&Document"), "", {}, ""},
    {Item, "mnuBGColor", QT_TRANSLATE_NOOP("Tagwright", "&Body and Text Colors"), "",
     Command::BodyColors, "mnuDoc"},
    {Item, "mnuCheckHtml", QT_TRANSLATE_NOOP("Tagwright", "&Check HTML"), "F9", Command::CheckHtml,
     "mnuDoc"},
    {Menu, "mnuEncoding", QT_TRANSLATE_NOOP("Tagwright", "&Encoding"), "", {}, "mnuDoc"},
    {RadioItem, "mnuEncodingUtf8", QT_TRANSLATE_NOOP("Tagwright", "&UTF-8"), "",
     Command::EncodingUtf8, "mnuEncoding"},
    {RadioItem, "mnuEncodingUtf8Bom", QT_TRANSLATE_NOOP("Tagwright", "UTF-8 with B&OM"), "",
     Command::EncodingUtf8WithMark, "mnuEncoding"},
    {RadioItem, "mnuEncodingLatin1", QT_TRANSLATE_NOOP("Tagwright", "&Latin-1 (ISO-8859-1)"), "",
     Command::EncodingLatin1, "mnuEncoding"},
    {RadioItem, "mnuEncodingWindows1252", QT_TRANSLATE_NOOP("Tagwright", "&Windows-1252"), "",
     Command::EncodingWindows1252, "mnuEncoding"},
    {RadioItem, "mnuEncodingUtf16Le", QT_TRANSLATE_NOOP("Tagwright", "UTF-16 L&E"), "",
     Command::EncodingUtf16Le, "mnuEncoding"},
    {RadioItem, "mnuEncodingUtf16Be", QT_TRANSLATE_NOOP("Tagwright", "UTF-16 &BE"), "",
     Command::EncodingUtf16Be, "mnuEncoding"},
    {Menu, "mnuLineBreaks", QT_TRANSLATE_NOOP("Tagwright", "&Line Breaks"), "", {}, "mnuDoc"},
    {RadioItem, "mnuLineBreaksWindows", QT_TRANSLATE_NOOP("Tagwright", "&Windows (CR LF)"), "",
     Command::LineBreaksWindows, "mnuLineBreaks"},
    {RadioItem, "mnuLineBreaksUnix", QT_TRANSLATE_NOOP("Tagwright", "&Unix (LF)"), "",
     Command::LineBreaksUnix, "mnuLineBreaks"},
    {RadioItem, "mnuLineBreaksMac", QT_TRANSLATE_NOOP("Tagwright", "Classic &Mac (CR)"), "",
     Command::LineBreaksMac, "mnuLineBreaks"},

    {Menu, "mnuWindow", QT_TRANSLATE_NOOP("Tagwright", "&Window"), "", {}, ""},
    {Menu, "mnuFontOptions", QT_TRANSLATE_NOOP("Tagwright", "Fon&t Options"), "", {}, "mnuWindow"},
    {Item, "mnuFont", QT_TRANSLATE_NOOP("Tagwright", "&Font"), "Ctrl+F", Command::Font,
     "mnuFontOptions"},
    {Item, "mnuTextColor", QT_TRANSLATE_NOOP("Tagwright", "T&ext Color"), "", Command::TextColor,
     "mnuFontOptions"},
    {Item, "mnuFontBackground", QT_TRANSLATE_NOOP("Tagwright", "Text &Background"), "",
     Command::TextBackground, "mnuFontOptions"},
    {CheckItem, "mnuLinks", QT_TRANSLATE_NOOP("Tagwright", "Show &Links"), "", Command::ShowLinks,
     "mnuWindow"},
    {CheckItem, "mnuShowHeadings", QT_TRANSLATE_NOOP("Tagwright", "S&how Headings"), "",
     Command::ShowHeadings, "mnuWindow"},
    {CheckItem, "mnuShowFormat", QT_TRANSLATE_NOOP("Tagwright", "Sho&w Formatting"), "",
     Command::ShowFormatting, "mnuWindow"},
    {Separator, "mnuSepTabNavigation", "", "", {}, "mnuWindow"},
    {Item, "mnuNextTab", QT_TRANSLATE_NOOP("Tagwright", "&Next Tab"), "Ctrl+PgDown",
     Command::NextTab, "mnuWindow"},
    {Item, "mnuPreviousTab", QT_TRANSLATE_NOOP("Tagwright", "&Previous Tab"), "Ctrl+PgUp",
     Command::PreviousTab, "mnuWindow"},
    {Separator, "mnuSepDocuments", "", "", {}, "mnuWindow"},
    {CheckItem, "mnuDocument1", "", "", Command::ShowDocument1, "mnuWindow"},
    {CheckItem, "mnuDocument2", "", "", Command::ShowDocument2, "mnuWindow"},
    {CheckItem, "mnuDocument3", "", "", Command::ShowDocument3, "mnuWindow"},
    {CheckItem, "mnuDocument4", "", "", Command::ShowDocument4, "mnuWindow"},
    {CheckItem, "mnuDocument5", "", "", Command::ShowDocument5, "mnuWindow"},
    {CheckItem, "mnuDocument6", "", "", Command::ShowDocument6, "mnuWindow"},
    {CheckItem, "mnuDocument7", "", "", Command::ShowDocument7, "mnuWindow"},
    {CheckItem, "mnuDocument8", "", "", Command::ShowDocument8, "mnuWindow"},
    {CheckItem, "mnuDocument9", "", "", Command::ShowDocument9, "mnuWindow"},
    {CheckItem, "mnuDocument10", "", "", Command::ShowDocument10, "mnuWindow"},

    {Menu, "mnuView", QT_TRANSLATE_NOOP("Tagwright", "&View"), "", {}, ""},
    {CheckItem, "mnuLineNumbers", QT_TRANSLATE_NOOP("Tagwright", "Line &Numbers"), "",
     Command::LineNumbers, "mnuView"},
    {CheckItem, "mnuStatusBar", QT_TRANSLATE_NOOP("Tagwright", "&Status Bar"), "",
     Command::StatusBar, "mnuView"},
    {CheckItem, "mnuHighlight", QT_TRANSLATE_NOOP("Tagwright", "&Highlight HTML"), "",
     Command::HighlightHtml, "mnuView"},
    {Separator, "mnuSepPreview", "", "", {}, "mnuView"},
    {Item, "mnuPreview", QT_TRANSLATE_NOOP("Tagwright", "&Preview in Browser"), "F12",
     Command::PreviewInBrowser, "mnuView"},
    {Separator, "mnuSepWordWrap", "", "", {}, "mnuView"},
    {CheckItem, "mnuWordWrap", QT_TRANSLATE_NOOP("Tagwright", "&Word Wrap"), "", Command::WordWrap,
     "mnuView"},
    {Separator, "mnuSepZoom", "", "", {}, "mnuView"},
    {Item, "mnuZoomIn", QT_TRANSLATE_NOOP("Tagwright", "Zoom &In"), "Ctrl++", Command::ZoomIn,
     "mnuView"},
    {Item, "mnuZoomOut", QT_TRANSLATE_NOOP("Tagwright", "Zoom &Out"), "Ctrl+-", Command::ZoomOut,
     "mnuView"},
    {Item, "mnuResetZoom", QT_TRANSLATE_NOOP("Tagwright", "&Reset Zoom"), "Ctrl+0",
     Command::ResetZoom, "mnuView"},

    {Menu, "mnuHelp", QT_TRANSLATE_NOOP("Tagwright", "&Help"), "", {}, ""},
    {Item, "mnuShortcuts", QT_TRANSLATE_NOOP("Tagwright", "&Keyboard Shortcuts"), "",
     Command::KeyboardShortcuts, "mnuHelp"},
    {Item, "mnuAbout", QT_TRANSLATE_NOOP("Tagwright", "&About Tagwright"), "", Command::About,
     "mnuHelp"},
};

// Ctrl++ takes Shift on most layouts; Ctrl+= is the same key without it.
constexpr MenuAlternateKey kAlternateKeys[] = {
    {"mnuZoomIn", "Ctrl+="},
};

} // namespace

// The span points at the constant table itself, so it stays valid for the whole run and costs no
// copy. Captions in it are still the source texts: QT_TRANSLATE_NOOP only marks them for the
// translation tools, and buildMenus() translates them.
std::span<const MenuRow> mainMenuRows()
{
    return kRows;
}

// These rows add to a shortcut and never stand alone: buildMenus() consults them only for an entry
// whose own row has a shortcut.
std::span<const MenuAlternateKey> menuAlternateKeys()
{
    return kAlternateKeys;
}

// Searches the table, not the live actions, so it works before buildMenus() has run. It gives the
// main shortcut only: for Command::ZoomIn the answer is "Ctrl++", without the alternate "Ctrl+=".
// The view refers to a string literal and does not expire.
std::string_view menuShortcutOf(Command command)
{
    // The first row with the command decides, even if its shortcut is empty, so a second row for
    // the same command would not be looked at.
    for (const MenuRow &row : kRows) {
        // An optional without a value compares unequal to any command, so menus and separators
        // drop out here without a test of their kind.
        if (row.command == command)
            return row.shortcut;
    }
    // A command with no row and a command whose row has no shortcut give the same empty result;
    // callers cannot tell them apart.
    return {};
}

// Creates everything in a single pass over kRows. The menus and actions belong to the menu bar and
// its menus through Qt's parent links, so the returned pointers are borrowed and end with them. No
// action is connected here; the array is the caller's way to reach them. Each call adds a full
// set, so a second call on the same bar would double the menus.
MenuItems buildMenus(QMenuBar &menuBar)
{
    // The braces set every slot to nullptr. Without them, the slots of commands that have no row
    // would hold indeterminate pointers instead of the promised nullptr.
    MenuItems items{};
    // Menus created so far, by row name. Later rows find their parent here.
    QHash<QString, QMenu *> menus;
    // Keyed by the parent menu, so the encodings and the line breaks each form a group of their
    // own and a choice in one does not clear the other.
    QHash<QMenu *, QActionGroup *> groups;
    for (const MenuRow &row : kRows) {
        const QString name = fromUtf8Exact(row.name);
        // A name not yet in the hash yields nullptr, the same as no parent at all. A submenu row
        // with a misspelt or later parent would therefore land on the menu bar, and an entry row
        // would have no menu to be added to.
        QMenu *parent = row.parent.empty() ? nullptr : menus.value(fromUtf8Exact(row.parent));
        if (row.kind == Menu) {
            // With a parent this makes a submenu: "mnuRecent" finds "mnufile" and opens from
            // inside it. Without one the menu goes on the bar, after those already there.
            QMenu *menu = parent ? parent->addMenu(translated(row.caption))
                                 : menuBar.addMenu(translated(row.caption));
            menu->setObjectName(name);
            // A menu appears in its parent through an action of its own. The suffix keeps the two
            // names apart: "mnuEdit" is the menu and "mnuEditAction" its action.
            menu->menuAction()->setObjectName(name + QLatin1String("Action"));
            // Must happen before the next row is read, since that row may already name this menu
            // as its parent.
            menus.insert(name, menu);
            // The rest of the loop sets up entries; a menu has no command, shortcut or check mark.
            continue;
        }
        // Every entry, separators included, needs a parent menu, because parent is used here
        // without a test. addSeparator() also returns an action, so separators can be named like
        // the other entries.
        QAction *action = row.kind == Separator ? parent->addSeparator()
                                                : parent->addAction(translated(row.caption));
        action->setObjectName(name);
        // This only makes the check mark possible; which entries start checked is not decided
        // here. A CheckItem joins no group, so it switches independently of its neighbours.
        action->setCheckable(row.kind == CheckItem || row.kind == RadioItem);
        if (row.kind == RadioItem) {
            // The lookup inserts a null entry the first time a menu is seen, and the reference
            // lets the assignment below fill that entry in place. So "mnuEncodingUtf8" creates a
            // group, the five encodings after it reuse that group, and "mnuLineBreaksWindows"
            // starts a second one.
            QActionGroup *&group = groups[parent];
            if (!group)
                group = new QActionGroup(parent);
            // A QActionGroup is exclusive by default, so membership alone makes checking one
            // action uncheck the others. The group is a child of the menu and is deleted with it.
            group->addAction(action);
        }
        // Rows without a shortcut skip this, alternates included, and their action keeps an empty
        // list.
        if (!row.shortcut.empty()) {
            // The row's own shortcut goes first because Qt treats the first of the list as the
            // primary one, the one shown beside the caption.
            QList<QKeySequence> shortcuts{QKeySequence(fromUtf8Exact(row.shortcut))};
            // Collects every alternate with this row's name, so one entry may have several.
            // "mnuZoomIn" ends with two sequences, Ctrl++ and then Ctrl+=.
            for (const MenuAlternateKey &alternate : kAlternateKeys) {
                if (alternate.name == row.name)
                    shortcuts.append(QKeySequence(fromUtf8Exact(alternate.shortcut)));
            }
            // setShortcuts() replaces the whole list, so it is called once, after all the keys are
            // gathered.
            action->setShortcuts(shortcuts);
        }
        // Tests whether a command is present, not its value, so a command numbered 0 is stored
        // too. The enum value is the index, and at() throws for one beyond kCommandCount instead
        // of writing past the array. If two rows shared a command, the later action would take the
        // slot.
        if (row.command)
            items.at(static_cast<std::size_t>(*row.command)) = action;
    }
    return items;
}

} // namespace tagwright
