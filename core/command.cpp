// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command.h"

#include "core/recent_files.h"

#include <array>
#include <iterator>

namespace tagwright {

namespace {

using enum CommandKind;

// Keeps the table of commands and the table of their keys, and answers lookups in both. A
// command's number is its row index here, so rowOf() and the Open Recent and Window menu lookups
// index directly instead of searching. Compile-time checks guard what the lookups rely on: the
// order of both tables, the kind of command that may have a key, and the length of the two
// numbered runs. A new command therefore needs its row at the same place as in the enum.
constexpr std::array<CommandRow, kCommandCount> kRows{{
    {Command::New, File, "New"},
    {Command::Open, File, "Open"},
    {Command::Save, File, "Save"},
    {Command::SaveAs, File, "SaveAs"},
    {Command::Print, File, "Print"},
    {Command::PrintPreview, File, "PrintPreview"},
    {Command::ExportPdf, File, "ExportPdf"},
    {Command::Exit, File, "Exit"},
    {Command::Cut, Edit, "Cut"},
    {Command::Copy, Edit, "Copy"},
    {Command::Paste, Edit, "Paste"},
    {Command::Undo, Edit, "Undo"},
    {Command::Redo, Edit, "Redo"},
    {Command::SelectAll, Edit, "SelectAll"},
    {Command::Find, Search, "Find"},
    {Command::FindNext, Search, "FindNext"},
    {Command::FindPrevious, Search, "FindPrevious"},
    {Command::Replace, Search, "Replace"},
    {Command::GoToLine, Search, "GoToLine"},
    {Command::Template, File, "Template"},
    {Command::Embedding, ElementDialog, "Embedding"},
    {Command::Form, ElementDialog, "Form"},
    {Command::BodyColors, ElementDialog, "BodyColors"},
    {Command::Font, Display, "Font"},
    {Command::TextColor, Display, "TextColor"},
    {Command::TextBackground, Display, "TextBackground"},
    {Command::ShowLinks, WindowToggle, "ShowLinks"},
    {Command::ShowHeadings, WindowToggle, "ShowHeadings"},
    {Command::ShowFormatting, WindowToggle, "ShowFormatting"},
    {Command::LineNumbers, ViewToggle, "LineNumbers"},
    {Command::StatusBar, ViewToggle, "StatusBar"},
    {Command::HighlightHtml, ViewToggle, "HighlightHtml"},
    {Command::WordWrap, ViewToggle, "WordWrap"},
    {Command::Heading1, FixedMarkup, "Heading1"},
    {Command::Heading2, FixedMarkup, "Heading2"},
    {Command::Heading3, FixedMarkup, "Heading3"},
    {Command::Heading4, FixedMarkup, "Heading4"},
    {Command::Heading5, FixedMarkup, "Heading5"},
    {Command::Heading6, FixedMarkup, "Heading6"},
    {Command::Bold, FixedMarkup, "Bold"},
    {Command::Italic, FixedMarkup, "Italic"},
    {Command::Underline, FixedMarkup, "Underline"},
    {Command::Preformatted, FixedMarkup, "Preformatted"},
    {Command::Blink, FixedMarkup, "Blink"},
    {Command::Centre, FixedMarkup, "Centre"},
    {Command::Break, FixedMarkup, "Break"},
    {Command::ListItem, FixedMarkup, "ListItem"},
    {Command::DefinitionTerm, FixedMarkup, "DefinitionTerm"},
    {Command::OrderedList, FixedMarkup, "OrderedList"},
    {Command::UnorderedList, FixedMarkup, "UnorderedList"},
    {Command::DefinitionList, FixedMarkup, "DefinitionList"},
    {Command::FontSize, PromptedMarkup, "FontSize"},
    {Command::Anchor, PromptedMarkup, "Anchor"},
    {Command::LinkDialog, ElementDialog, "LinkDialog"},
    {Command::ImageDialog, ElementDialog, "ImageDialog"},
    {Command::RuleDialog, ElementDialog, "RuleDialog"},
    {Command::OpenRecent1, File, "OpenRecent1"},
    {Command::OpenRecent2, File, "OpenRecent2"},
    {Command::OpenRecent3, File, "OpenRecent3"},
    {Command::OpenRecent4, File, "OpenRecent4"},
    {Command::OpenRecent5, File, "OpenRecent5"},
    {Command::OpenRecent6, File, "OpenRecent6"},
    {Command::OpenRecent7, File, "OpenRecent7"},
    {Command::OpenRecent8, File, "OpenRecent8"},
    {Command::OpenRecent9, File, "OpenRecent9"},
    {Command::OpenRecent10, File, "OpenRecent10"},
    {Command::ClearRecent, File, "ClearRecent"},
    {Command::CheckHtml, Tool, "CheckHtml"},
    {Command::PreviewInBrowser, Tool, "PreviewInBrowser"},
    {Command::ZoomIn, Display, "ZoomIn"},
    {Command::ZoomOut, Display, "ZoomOut"},
    {Command::ResetZoom, Display, "ResetZoom"},
    {Command::EncodingUtf8, File, "EncodingUtf8"},
    {Command::EncodingUtf8WithMark, File, "EncodingUtf8WithMark"},
    {Command::EncodingLatin1, File, "EncodingLatin1"},
    {Command::EncodingWindows1252, File, "EncodingWindows1252"},
    {Command::EncodingUtf16Le, File, "EncodingUtf16Le"},
    {Command::EncodingUtf16Be, File, "EncodingUtf16Be"},
    {Command::AutoIndent, ViewToggle, "AutoIndent"},
    {Command::LineBreaksWindows, Edit, "LineBreaksWindows"},
    {Command::LineBreaksUnix, Edit, "LineBreaksUnix"},
    {Command::LineBreaksMac, Edit, "LineBreaksMac"},
    {Command::KeyboardShortcuts, Help, "KeyboardShortcuts"},
    {Command::About, Help, "About"},
    {Command::CloseTags, ViewToggle, "CloseTags"},
    {Command::InsertEndTags, ViewToggle, "InsertEndTags"},
    {Command::CompleteNames, ViewToggle, "CompleteNames"},
    {Command::GoToMatchingTag, Search, "GoToMatchingTag"},
    {Command::NewTab, Tabs, "NewTab"},
    {Command::OpenInNewTab, Tabs, "OpenInNewTab"},
    {Command::CloseTab, Tabs, "CloseTab"},
    {Command::NextTab, Tabs, "NextTab"},
    {Command::PreviousTab, Tabs, "PreviousTab"},
    {Command::ShowDocument1, Tabs, "ShowDocument1"},
    {Command::ShowDocument2, Tabs, "ShowDocument2"},
    {Command::ShowDocument3, Tabs, "ShowDocument3"},
    {Command::ShowDocument4, Tabs, "ShowDocument4"},
    {Command::ShowDocument5, Tabs, "ShowDocument5"},
    {Command::ShowDocument6, Tabs, "ShowDocument6"},
    {Command::ShowDocument7, Tabs, "ShowDocument7"},
    {Command::ShowDocument8, Tabs, "ShowDocument8"},
    {Command::ShowDocument9, Tabs, "ShowDocument9"},
    {Command::ShowDocument10, Tabs, "ShowDocument10"},
    {Command::ReopenSession, Tabs, "ReopenSession"},
}};

// Compares each row's command with its index. With Cut and Copy swapped, index 8 would hold Copy,
// whose number is 9, and the check fails. A forgotten row fails too: the array's size is fixed by
// kCommandCount, so the unfilled last row would be zero, which is New. One row too many does not
// compile at all.
constexpr bool rowsFollowTheEnum()
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].command) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnum(), "kRows must list the commands in the order of Command");

// The tags used most, on the keys other editors use for them; Ctrl+Return as Return puts in a
// line break.
constexpr CommandKey kKeys[] = {
    {Command::Heading1, "Ctrl+1"},       {Command::Heading2, "Ctrl+2"},
    {Command::Heading3, "Ctrl+3"},       {Command::Heading4, "Ctrl+4"},
    {Command::Heading5, "Ctrl+5"},       {Command::Heading6, "Ctrl+6"},
    {Command::Bold, "Ctrl+B"},           {Command::Italic, "Ctrl+I"},
    {Command::Underline, "Ctrl+U"},      {Command::Break, "Ctrl+Return"},
    {Command::ListItem, "Ctrl+Shift+L"},
};

// Compares each row with the one before it, hence the start at 1. Equal neighbours fail as well,
// so a command can have one key at most. Commands without a key are simply left out, which is why
// this table cannot be indexed by command number.
constexpr bool keysFollowTheEnum()
{
    for (std::size_t i = 1; i < std::size(kKeys); ++i) {
        if (kKeys[i - 1].command >= kKeys[i].command)
            return false;
    }
    return true;
}
static_assert(keysFollowTheEnum(), "kKeys must list the commands in the order of Command");

constexpr bool keysAreFixedMarkup()
{
    for (const CommandKey &key : kKeys) {
        // Indexing by command number is right here because the order of kRows has already been
        // asserted above.
        if (kRows[static_cast<std::size_t>(key.command)].kind != CommandKind::FixedMarkup)
            return false;
    }
    return true;
}
// Help > Keyboard Shortcuts names each of these keys by its fixed markup command's title.
static_assert(keysAreFixedMarkup(), "kKeys may hold fixed markup commands only");

// The base for turning a list index into a command and back. That arithmetic needs the ten entries
// to stay next to each other in the enum.
constexpr auto kFirstRecent = static_cast<std::size_t>(Command::OpenRecent1);
// Counts both ends: OpenRecent1 is 56 and OpenRecent10 is 65, so 65 - 56 + 1 gives 10. A command
// slipped in between them would make it 11 and stop the build, as would a change of
// kMaximumRecentFiles alone.
static_assert(static_cast<std::size_t>(Command::OpenRecent10) - kFirstRecent + 1 ==
                  kMaximumRecentFiles,
              "one Open Recent command for each entry the list holds");

// The same arrangement for the Window menu's list, with ShowDocument1 as its base.
constexpr auto kFirstListedDocument = static_cast<std::size_t>(Command::ShowDocument1);
static_assert(static_cast<std::size_t>(Command::ShowDocument10) - kFirstListedDocument + 1 ==
                  kMaximumListedDocuments,
              "one Window menu entry for each document the list holds");

} // namespace

// The span refers to a constant table that lasts as long as the program, so callers may keep it
// and the references rowOf() returns.
std::span<const CommandRow> commandRows()
{
    return kRows;
}

const CommandRow &rowOf(Command command)
{
    // Command::Count has no row, and at() throws std::out_of_range for it.
    return kRows.at(static_cast<std::size_t>(command));
}

std::span<const CommandKey> commandKeys()
{
    return kKeys;
}

std::string_view keyOf(Command command)
{
    // A plain search, as the table holds just the few commands that have a key; falling through it
    // gives the empty view.
    for (const CommandKey &key : kKeys) {
        if (key.command == command)
            return key.key;
    }
    return {};
}

Command showDocumentCommand(std::size_t index)
{
    // Index 0 gives ShowDocument1 and index 9 ShowDocument10. The caller must keep to that range,
    // because at() guards the end of the whole table and not of this run: index 10 would give
    // ReopenSession.
    return kRows.at(kFirstListedDocument + index).command;
}

Command openRecentCommand(std::size_t index)
{
    // The same limit holds here: index 9 is the last entry, and 10 would give ClearRecent, the row
    // after it.
    return kRows.at(kFirstRecent + index).command;
}

std::optional<std::size_t> openRecentIndex(Command command)
{
    // For a command before OpenRecent1 this unsigned subtraction wraps round to a huge number,
    // which is well defined, and the test below turns it away.
    const auto index = static_cast<std::size_t>(command) - kFirstRecent;
    // OpenRecent3 is 58, so its index is 2; ClearRecent is 66, which gives 10, no longer below the
    // maximum, and so none.
    if (static_cast<std::size_t>(command) < kFirstRecent || index >= kMaximumRecentFiles)
        return std::nullopt;
    return index;
}

} // namespace tagwright
