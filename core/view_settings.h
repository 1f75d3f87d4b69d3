// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"
#include "core/display_commands.h"
#include "core/font.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace tagwright {

// How the editing area is shown from one run to the next: the View menu's choices (all off at
// the first start but Word Wrap), the Edit menu's Auto Indent and typing help, the zoom, and
// the font and colours last chosen (none at the first start, which shows the design's). At
// the first start each is as its member says, which is where a store that holds none takes
// it from.
struct ViewSettings {
    bool lineNumbers = false;
    bool statusBar = false;
    bool highlightHtml = false;
    bool autoIndent = true;
    bool closeTags = true;
    // Off at first: what is typed stays exactly what was typed unless the user asks.
    bool insertEndTags = false;
    bool completeNames = true;
    bool wordWrap = true;
    // Points added to the font's size by View > Zoom In and taken by Zoom Out.
    int zoom = 0;
    std::optional<FontSetting> font = std::nullopt;
    std::optional<std::uint32_t> textColor = std::nullopt; // 0x00BBGGRR
    std::optional<std::uint32_t> backgroundColor = std::nullopt;
    bool operator==(const ViewSettings &) const = default;
};

// The zoomed text's size, from 4 to 72 points: size points and zoom more.
inline constexpr float kSmallestZoomedSize = 4;
inline constexpr float kLargestZoomedSize = 72;
float zoomedSize(float size, int zoom);
// The zoom one step (a point) in or out from zoom, where that changes the size shown; zoom
// as it is at the end of the range.
int zoomedIn(float size, int zoom);
int zoomedOut(float size, int zoom);

// What shows the View menu's choices and keeps the typing help's: the main window.
class ViewSurface {
public:
    ViewSurface() = default;
    ViewSurface(const ViewSurface &) = delete;
    ViewSurface &operator=(const ViewSurface &) = delete;
    virtual ~ViewSurface() = default;

    virtual void setLineNumbersShown(bool shown) = 0;
    virtual void setStatusBarShown(bool shown) = 0;
    virtual void setHighlightsHtml(bool highlights) = 0;
    virtual void setAutoIndents(bool indents) = 0;
    virtual void setClosesTags(bool closes) = 0;
    virtual void setInsertsEndTags(bool inserts) = 0;
    virtual void setCompletesNames(bool completes) = 0;
    virtual void setWrapsLines(bool wraps) = 0;
};

// One View choice: where it is kept, its key in the settings, the check item that turns it
// over, and how the window shows it. A new choice is a member, a row and a ViewSurface method.
struct ViewSettingRow {
    bool ViewSettings::*member;
    std::string_view key;
    Command command;
    void (ViewSurface::*apply)(bool);
};
std::span<const ViewSettingRow> viewSettingRows();

// Where the View menu's choices are kept from one run to the next.
class ViewSettingsStore {
public:
    ViewSettingsStore() = default;
    ViewSettingsStore(const ViewSettingsStore &) = delete;
    ViewSettingsStore &operator=(const ViewSettingsStore &) = delete;
    virtual ~ViewSettingsStore() = default;

    // The stored choices; the defaults when none were stored or they cannot be read.
    virtual ViewSettings load() = 0;
    virtual void store(const ViewSettings &settings) = 0;
};

// The Font Options commands' look, which keeps what they choose in the settings and hands
// them to `changed` before it shows them.
class RememberedLook final : public EditingAreaLook {
public:
    RememberedLook(EditingAreaLook &shown, ViewSettings &settings, std::function<void()> changed);

    FontSetting font() const override;
    void setFont(const FontSetting &font) override;
    void setTextColor(std::uint32_t color) override;
    void setBackgroundColor(std::uint32_t color) override;
    // Shows the font and colours kept in the settings.
    void showKept();

private:
    EditingAreaLook &m_shown;
    ViewSettings &m_settings;
    std::function<void()> m_changed;
};

} // namespace tagwright
