// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highlight_colours.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tagwright {

namespace {

int distance(Rgb a, Rgb b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

TEST(HighlightColours, ContrastRatioIsTheKnownOne)
{
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio({255, 255, 255}, {255, 255, 255}), 1.0, 0.01);
    EXPECT_NEAR(contrastRatio({0x76, 0x76, 0x76}, {255, 255, 255}), 4.54, 0.01);
}

// Every part legible and told apart from the others and from the text, on the white the
// editing area starts with and on dark or coloured backgrounds chosen with Text Background.
// (On a mid grey only colours near black keep the contrast, so there the parts come close.)
TEST(HighlightColours, EveryPartStandsOutFromTheBackgroundAndFromTheOthers)
{
    struct Look {
        const char *what;
        Rgb text;
        Rgb background;
    };
    const Look looks[] = {
        {"black on white", {0, 0, 0}, {255, 255, 255}},
        {"white on black", {255, 255, 255}, {0, 0, 0}},
        {"light grey on a dark grey", {220, 220, 220}, {30, 30, 30}},
        {"yellow on navy", {255, 255, 0}, {0, 0, 128}},
        {"black on a light grey", {0, 0, 0}, {192, 192, 192}},
        {"dark blue on light yellow", {0, 0, 139}, {255, 255, 224}},
    };
    for (const Look &look : looks) {
        SCOPED_TRACE(look.what);
        const auto colours = highlightColours(look.text, look.background);
        EXPECT_EQ(colours.at(static_cast<std::size_t>(HtmlPart::Text)), look.text);
        for (std::size_t part = 1; part < kHtmlPartCount; ++part) {
            EXPECT_GE(contrastRatio(colours.at(part), look.background), kLeastHighlightContrast)
                << "part " << part;
            for (std::size_t other = 0; other < part; ++other)
                EXPECT_GE(distance(colours.at(part), colours.at(other)), 48)
                    << "parts " << part << " and " << other;
        }
    }
}

} // namespace

} // namespace tagwright
