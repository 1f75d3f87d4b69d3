#pragma once

#include <cstdint>
#include <string>

namespace tagwright {

class CommonDialog;
struct ChooserValues;

// A font as the font chooser reports it.
struct DisplayFont {
    std::string name;
    float size = 0; // points
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    friend bool operator==(const DisplayFont &, const DisplayFont &) = default;
};

// The font properties of a chooser's values, and back.
DisplayFont ChosenFont(const ChooserValues &values);
void OfferFont(ChooserValues &values, const DisplayFont &font);

// How the editing area shows its text: one font and one pair of colours for all of it.
// Colours are 0x00BBGGRR.
class EditingAreaLook {
public:
    EditingAreaLook() = default;
    EditingAreaLook(const EditingAreaLook &) = delete;
    EditingAreaLook &operator=(const EditingAreaLook &) = delete;
    virtual ~EditingAreaLook() = default;

    virtual DisplayFont font() const = 0;
    virtual void setFont(const DisplayFont &font) = 0;
    virtual void setTextColor(std::uint32_t color) = 0;
    virtual void setBackgroundColor(std::uint32_t color) = 0;
};

// The Font Options commands. Each shows the chooser and restyles the whole editing area from
// what it reports; a cancelled chooser changes nothing, and so does a font without a name or
// a size. The font chooser opens on the editing area's font.
void Font(CommonDialog &chooser, EditingAreaLook &look);
void TextColor(CommonDialog &chooser, EditingAreaLook &look);
void TextBackground(CommonDialog &chooser, EditingAreaLook &look);

} // namespace tagwright
