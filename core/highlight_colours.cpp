// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highlight_colours.h"

#include <algorithm>
#include <cmath>

namespace tagwright {

namespace {

struct Hue {
    HtmlPart part;
    double degrees;
};

// Hues far enough apart to tell the parts apart at a glance.
constexpr Hue kHues[] = {
    {HtmlPart::Tag, 220},           {HtmlPart::AttributeName, 0},
    {HtmlPart::AttributeValue, 130}, {HtmlPart::Entity, 290},
    {HtmlPart::Doctype, 35},
};

// How much of the text colour each hue takes: enough to follow a tinted text colour.
constexpr double kTextShare = 0.15;
// Comments stand back: this much of the way from the text to the background.
constexpr double kCommentFade = 0.45;
constexpr int kMostSteps = 40;

double linear(std::uint8_t channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(Rgb colour)
{
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

std::uint8_t channelOf(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// `share` of the way from `from` to `to`.
Rgb mix(Rgb from, Rgb to, double share)
{
    const auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return channelOf((a + (b - a) * share) / 255.0);
    };
    return {channel(from.red, to.red), channel(from.green, to.green),
            channel(from.blue, to.blue)};
}

Rgb fromHsl(double hue, double saturation, double lightness)
{
    const double amplitude = saturation * std::min(lightness, 1 - lightness);
    const auto channel = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        return channelOf(lightness - amplitude * std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0));
    };
    return {channel(0), channel(8), channel(4)};
}

// Taken towards the stronger of black and white until it stands out enough.
Rgb legible(Rgb colour, Rgb background)
{
    constexpr Rgb black{0, 0, 0};
    constexpr Rgb white{255, 255, 255};
    const Rgb extreme =
        contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
    for (int step = 0;
         step < kMostSteps && contrastRatio(colour, background) < kLeastHighlightContrast; ++step)
        colour = mix(colour, extreme, 0.1);
    return contrastRatio(colour, background) < kLeastHighlightContrast ? extreme : colour;
}

} // namespace

double contrastRatio(Rgb first, Rgb second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::array<Rgb, kHtmlPartCount> highlightColours(Rgb text, Rgb background)
{
    // On a dark background light hues read best, on a light one dark hues; this luminance
    // is where black and white stand out from a background equally.
    const bool dark = luminance(background) < 0.18;
    std::array<Rgb, kHtmlPartCount> colours;
    colours.fill(text);
    for (const Hue &hue : kHues) {
        const Rgb pure = fromHsl(hue.degrees, 0.8, dark ? 0.68 : 0.36);
        colours.at(static_cast<std::size_t>(hue.part)) =
            legible(mix(pure, text, kTextShare), background);
    }
    colours.at(static_cast<std::size_t>(HtmlPart::Comment)) =
        legible(mix(text, background, kCommentFade), background);
    return colours;
}

} // namespace tagwright
