#include "palettes/palette_designs.h"

#include <array>

namespace tagwright {

namespace {

using enum ControlKind;

constexpr FontDesign kBoldSerif{"Times New Roman", 12, true};
constexpr FontDesign kItalicSerif{"Times New Roman", 12, false, true};
constexpr FontDesign kUnderlinedSerif{"Times New Roman", 12, false, false, true};

constexpr PaletteButton kHeadingsButtons[] = {
    {{"cmdBold", CommandButton, "B", {30, 30, 375, 345}, kBoldSerif}, Command::Bold},
    {{"Command1", CommandButton, "i", {450, 30, 375, 345}, kItalicSerif}, Command::Italic},
    {{"cmdUnderline", CommandButton, "u", {870, 30, 375, 345}, kUnderlinedSerif},
     Command::Underline},
    {{"SScmdPre", CommandButton, "PRE", {1290, 30, 585, 345}, kDefaultBoldFont},
     Command::Preformatted},
    {{"SScmdBreak", CommandButton, "Break", {1920, 30, 1185, 345}, kDefaultBoldFont},
     Command::Break},
    {{"SScmdCenter", CommandButton, "Center", {30, 420, 735, 345}, kDefaultBoldFont},
     Command::Centre},
    {{"SScmdFontSize", CommandButton, "Font Size", {840, 420, 975, 345}, kDefaultBoldFont},
     Command::FontSize},
    {{"SScmdHR", CommandButton, "HR", {1890, 420, 495, 345}, kDefaultBoldFont},
     Command::RuleDialog},
    {{"SScmdBlink", CommandButton, "Blink", {2460, 420, 645, 345}, kDefaultBoldFont},
     Command::Blink},
};

constexpr PaletteButton kLinkButtons[] = {
    {{"SScmdLink", CommandButton, "Link", {0, 0, 800, 345}, kDefaultBoldFont}, Command::LinkDialog},
    {{"SScmdImage", CommandButton, "Image", {840, 0, 800, 345}, kDefaultBoldFont},
     Command::ImageDialog},
    {{"SScmdAnchor", CommandButton, "Anchor", {1680, 0, 800, 345}, kDefaultBoldFont},
     Command::Anchor},
};

constexpr PaletteButton kFormatButtons[] = {
    {{"SScmdDL", CommandButton, "Definition List", {30, 30, 1425, 345}, kDefaultBoldFont},
     Command::DefinitionList},
    {{"SScmdUL", CommandButton, "Unordered List", {30, 420, 1425, 345}, kDefaultBoldFont},
     Command::UnorderedList},
    {{"SScmdOL", CommandButton, "Ordered List", {30, 810, 1425, 345}, kDefaultBoldFont},
     Command::OrderedList},
    {{"SScmdLI", CommandButton, "<LI>", {1500, 30, 735, 525}, kDefaultBoldFont}, Command::ListItem},
    {{"SScmdDT", CommandButton, "<DT>", {1500, 600, 735, 555}, kDefaultBoldFont},
     Command::DefinitionTerm},
};

// In the order of Palette.
constexpr std::array<PaletteDesign, kPaletteCount> kDesigns{{
    {"frmHeadings", "Formating", {3120, 765}, kHeadingsButtons, Command::ShowHeadings},
    {"frmLink", "Links", {2475, 345}, kLinkButtons, Command::ShowLinks},
    {"frmFormat", "Lists", {2250, 1155}, kFormatButtons, Command::ShowFormatting},
}};

} // namespace

const PaletteDesign &designOf(Palette palette)
{
    return kDesigns.at(static_cast<std::size_t>(palette));
}

} // namespace tagwright
