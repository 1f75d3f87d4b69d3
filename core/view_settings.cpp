// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view_settings.h"

namespace tagwright {

namespace {

constexpr ViewSettingRow kRows[] = {
    {&ViewSettings::lineNumbers, "view/lineNumbers", Command::LineNumbers,
     &ViewSurface::setLineNumbersShown},
    {&ViewSettings::statusBar, "view/statusBar", Command::StatusBar,
     &ViewSurface::setStatusBarShown},
    {&ViewSettings::highlightHtml, "view/highlightHtml", Command::HighlightHtml,
     &ViewSurface::setHighlightsHtml},
    {&ViewSettings::autoIndent, "edit/autoIndent", Command::AutoIndent,
     &ViewSurface::setAutoIndents},
};

} // namespace

std::span<const ViewSettingRow> viewSettingRows()
{
    return kRows;
}

} // namespace tagwright
