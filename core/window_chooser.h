// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace tagwright {

// What a chooser is shown as.
enum class ChooserAction { Open = 1, Save = 2, Color = 3, Font = 4 };

// The values a chooser is set up with and reports back.
struct ChooserValues {
    std::string filter;  // description and pattern pairs, every part followed by "|"
    int filterIndex = 0; // 1-based number of the filter offered first
    std::string fileName;
    std::uint32_t color = 0; // 0x00BBGGRR, red in the lowest byte
    std::uint32_t flags = 0;
    std::string fontName;
    bool fontBold = false;
    bool fontItalic = false;
    bool fontStrikethrough = false;
    bool fontUnderline = false;
    float fontSize = 0;
};

// The toolkit's modal file, colour and font choosers.
class ChooserService {
public:
    ChooserService() = default;
    ChooserService(const ChooserService &) = delete;
    ChooserService &operator=(const ChooserService &) = delete;
    virtual ~ChooserService() = default;

    // Shows the chooser, starting from `values`. On a choice writes it into `values` and
    // returns true; on a cancel leaves `values` as they were and returns false.
    virtual bool show(ChooserAction action, ChooserValues &values) = 0;
};

// One chooser as a window carries it: its values last as long as the window, so a file
// chooser shown again starts from the name it reported last.
class WindowChooser {
public:
    explicit WindowChooser(ChooserService &service)
        : m_service(service)
    {}

    ChooserValues values;

    // False when the user cancelled; the values are then as they were.
    bool show(ChooserAction action) { return m_service.show(action, values); }
    bool showColor() { return show(ChooserAction::Color); }

private:
    ChooserService &m_service;
};

} // namespace tagwright
