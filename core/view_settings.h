// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"

#include <span>
#include <string_view>

namespace tagwright {

// The View menu's choices, and the Edit menu's Auto Indent: at the first start as the
// members say, which is where a store that holds none takes them from.
struct ViewSettings {
    bool lineNumbers = false;
    bool statusBar = false;
    bool highlightHtml = false;
    bool autoIndent = true;
    bool operator==(const ViewSettings &) const = default;
};

// What shows the View menu's choices: the main window.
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

} // namespace tagwright
