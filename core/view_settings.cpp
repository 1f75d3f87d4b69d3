// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view_settings.h"

#include <algorithm>
#include <utility>

namespace tagwright {

namespace {

// Holds the table of on/off view choices, the zoom arithmetic and the look that remembers its font
// and colours. Each row ties a settings member to its stored key, its command and the call that
// shows it, so one loop can serve them all. RememberedLook stands in front of another look and
// writes each choice into settings it shares with its owner.
constexpr ViewSettingRow kRows[] = {
    {&ViewSettings::lineNumbers, "view/lineNumbers", Command::LineNumbers,
     &ViewSurface::setLineNumbersShown},
    {&ViewSettings::statusBar, "view/statusBar", Command::StatusBar,
     &ViewSurface::setStatusBarShown},
    {&ViewSettings::highlightHtml, "view/highlightHtml", Command::HighlightHtml,
     &ViewSurface::setHighlightsHtml},
    {&ViewSettings::autoIndent, "edit/autoIndent", Command::AutoIndent,
     &ViewSurface::setAutoIndents},
    {&ViewSettings::closeTags, "edit/closeTags", Command::CloseTags, &ViewSurface::setClosesTags},
    {&ViewSettings::insertEndTags, "edit/insertEndTags", Command::InsertEndTags,
     &ViewSurface::setInsertsEndTags},
    {&ViewSettings::completeNames, "edit/completeNames", Command::CompleteNames,
     &ViewSurface::setCompletesNames},
    {&ViewSettings::wordWrap, "view/wordWrap", Command::WordWrap, &ViewSurface::setWrapsLines},
};

} // namespace

std::span<const ViewSettingRow> viewSettingRows()
{
    return kRows;
}

float zoomedSize(float size, int zoom)
{
    // The sum is bounded, not the zoom: size 10 with zoom -8 gives 2 and is shown as 4.
    return std::clamp(size + static_cast<float>(zoom), kSmallestZoomedSize, kLargestZoomedSize);
}

int zoomedIn(float size, int zoom)
{
    // Stops counting at the limit, so that zooming out works at once: size 12 goes from zoom 59 to
    // 60, which shows 72, and stays there.
    return size + static_cast<float>(zoom) < kLargestZoomedSize ? zoom + 1 : zoom;
}

int zoomedOut(float size, int zoom)
{
    // A size with a fraction may step past the limit once: 10.5 with zoom -6 is 4.5, so the zoom
    // becomes -7 and 4 is shown.
    return size + static_cast<float>(zoom) > kSmallestZoomedSize ? zoom - 1 : zoom;
}

// Both references are kept, so the look and the settings must outlive this object; changed is
// called unchecked and must not be empty.
RememberedLook::RememberedLook(EditingAreaLook &shown, ViewSettings &settings,
                               std::function<void()> changed)
    : m_shown(shown)
    , m_settings(settings)
    , m_changed(std::move(changed))
{}

FontSetting RememberedLook::font() const
{
    return m_shown.font();
}

void RememberedLook::setFont(const FontSetting &font)
{
    // Set before m_changed() runs, so that a callback reading the settings finds the new font
    // there.
    m_settings.font = font;
    m_changed();
    m_shown.setFont(font);
}

void RememberedLook::setTextColor(std::uint32_t color)
{
    m_settings.textColor = color;
    m_changed();
    m_shown.setTextColor(color);
}

void RememberedLook::setBackgroundColor(std::uint32_t color)
{
    m_settings.backgroundColor = color;
    m_changed();
    m_shown.setBackgroundColor(color);
}

void RememberedLook::showKept()
{
    // Goes straight to m_shown, since the setters here would report a change; a value never chosen
    // leaves the look as it is.
    if (m_settings.font)
        m_shown.setFont(*m_settings.font);
    if (m_settings.textColor)
        m_shown.setTextColor(*m_settings.textColor);
    if (m_settings.backgroundColor)
        m_shown.setBackgroundColor(*m_settings.backgroundColor);
}

} // namespace tagwright
