// SPDX-License-Identifier: GPL-3.0-or-later
#include "palettes/palette_designs.h"

#include <array>

namespace tagwright {

namespace {

using enum ControlKind;

// Holds the fixed layout of the three palettes as constant tables, with no code run to build them.
// Each button row pairs a control with the command it runs, and each palette's design refers to
// its rows through a span. The tables last as long as the program, which matters because the
// palette windows' click handlers keep references to the rows. Positions and sizes are in twips,
// relative to the palette's client area.
constexpr FontDesign kBoldSerif{"Times New Roman", 12, true};
constexpr FontDesign kItalicSerif{"Times New Roman", 12, false, true};
constexpr FontDesign kUnderlinedSerif{"Times New Roman", 12, false, false, true};

// Two rows of buttons, 45 twips apart both ways: the first button ends at 30 + 375 = 405 and the
// next starts at 450. The second row starts at 420 and ends at 765, the client height in kDesigns,
// so a taller button needs a taller client.
constexpr PaletteButton kHeadingsButtons[] = {
    {{"cmdBold",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "B"),
      {30, 30, 375, 345},
      kBoldSerif},
     Command::Bold},
    {{"Command1",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "i"),
      {450, 30, 375, 345},
      kItalicSerif},
     Command::Italic},
    {{"cmdUnderline",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "u"),
      {870, 30, 375, 345},
      kUnderlinedSerif},
     Command::Underline},
    {{"SScmdPre",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "PRE"),
      {1290, 30, 585, 345},
      kDefaultBoldFont},
     Command::Preformatted},
    {{"SScmdBreak",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Break"),
      {1920, 30, 1185, 345},
      kDefaultBoldFont},
     Command::Break},
    {{"SScmdCenter",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Center"),
      {30, 420, 735, 345},
      kDefaultBoldFont},
     Command::Centre},
    {{"SScmdFontSize",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Font Size"),
      {840, 420, 975, 345},
      kDefaultBoldFont},
     Command::FontSize},
    {{"SScmdHR",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "HR"),
      {1890, 420, 495, 345},
      kDefaultBoldFont},
     Command::RuleDialog},
    {{"SScmdBlink",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Blink"),
      {2460, 420, 645, 345},
      kDefaultBoldFont},
     Command::Blink},
};

// One row without margins: buttons 800 wide start every 840 twips, and their height of 345 is the
// whole client height.
constexpr PaletteButton kLinkButtons[] = {
    {{"SScmdLink",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Link"),
      {0, 0, 800, 345},
      kDefaultBoldFont},
     Command::LinkDialog},
    {{"SScmdImage",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Image"),
      {840, 0, 800, 345},
      kDefaultBoldFont},
     Command::ImageDialog},
    {{"SScmdAnchor",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Anchor"),
      {1680, 0, 800, 345},
      kDefaultBoldFont},
     Command::Anchor},
};

// Two columns that both end at the client height of 1155. The left one stacks three buttons of
// 345, the last from 810; the right one fills the same height with two, 525 and 555 tall, with a
// gap of 45 between them.
constexpr PaletteButton kFormatButtons[] = {
    {{"SScmdDL",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Definition List"),
      {30, 30, 1425, 345},
      kDefaultBoldFont},
     Command::DefinitionList},
    {{"SScmdUL",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Unordered List"),
      {30, 420, 1425, 345},
      kDefaultBoldFont},
     Command::UnorderedList},
    {{"SScmdOL",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "Ordered List"),
      {30, 810, 1425, 345},
      kDefaultBoldFont},
     Command::OrderedList},
    {{"SScmdLI",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "<LI>"),
      {1500, 30, 735, 525},
      kDefaultBoldFont},
     Command::ListItem},
    {{"SScmdDT",
      CommandButton,
      QT_TRANSLATE_NOOP("Tagwright", "<DT>"),
      {1500, 600, 735, 555},
      kDefaultBoldFont},
     Command::DefinitionTerm},
};

// In the order of Palette.
constexpr std::array<PaletteDesign, kPaletteCount> kDesigns{{
    {"frmHeadings",
     QT_TRANSLATE_NOOP("Tagwright", "Formating"),
     {3120, 765},
     kHeadingsButtons,
     Command::ShowHeadings},
    {"frmLink",
     QT_TRANSLATE_NOOP("Tagwright", "Links"),
     {2475, 345},
     kLinkButtons,
     Command::ShowLinks},
    {"frmFormat",
     QT_TRANSLATE_NOOP("Tagwright", "Lists"),
     {2250, 1155},
     kFormatButtons,
     Command::ShowFormatting},
}};

} // namespace

// The enum value is the index, so a design out of order would compile and open the wrong palette.
// A value past the end throws std::out_of_range. Placement reads the client height of every
// design, so changing one can move the other palettes as well.
const PaletteDesign &designOf(Palette palette)
{
    return kDesigns.at(static_cast<std::size_t>(palette));
}

} // namespace tagwright
