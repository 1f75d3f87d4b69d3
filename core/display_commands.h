// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/font.h"

#include <cstdint>

namespace tagwright {

class WindowChooser;
struct ChooserValues;

// The font properties of a chooser's values, and back.
FontSetting chosenFont(const ChooserValues &values);
void offerFont(ChooserValues &values, const FontSetting &font);

// How the editing area shows its text: one font and one pair of colours for all of it.
// Colours are 0x00BBGGRR.
class EditingAreaLook {
public:
    EditingAreaLook() = default;
    EditingAreaLook(const EditingAreaLook &) = delete;
    EditingAreaLook &operator=(const EditingAreaLook &) = delete;
    virtual ~EditingAreaLook() = default;

    virtual FontSetting font() const = 0;
    virtual void setFont(const FontSetting &font) = 0;
    virtual void setTextColor(std::uint32_t color) = 0;
    virtual void setBackgroundColor(std::uint32_t color) = 0;
};

// The Font Options commands. Each shows the chooser and restyles the whole editing area from
// what it reports; a cancelled chooser changes nothing, and so does a font without a name or
// a size. The font chooser opens on the editing area's font.
void chooseFont(WindowChooser &chooser, EditingAreaLook &look);
void chooseTextColor(WindowChooser &chooser, EditingAreaLook &look);
void chooseTextBackground(WindowChooser &chooser, EditingAreaLook &look);

} // namespace tagwright
