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
    {HtmlPart::Tag, 220},    {HtmlPart::AttributeName, 0}, {HtmlPart::AttributeValue, 130},
    {HtmlPart::Entity, 290}, {HtmlPart::Doctype, 35},      {HtmlPart::Keyword, 255},
    {HtmlPart::String, 95},  {HtmlPart::Number, 175},      {HtmlPart::RegularExpression, 325},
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
    return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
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

// Taken towards the stronger of black and white against `background` until it stands out
// enough from it and from `alsoOn`, a colour close to it.
Rgb legible(Rgb colour, Rgb background, Rgb alsoOn)
{
    constexpr Rgb black{0, 0, 0};
    constexpr Rgb white{255, 255, 255};
    const Rgb extreme =
        contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
    const auto standsOut = [&](Rgb candidate) {
        return contrastRatio(candidate, background) >= kLeastHighlightContrast &&
               contrastRatio(candidate, alsoOn) >= kLeastHighlightContrast;
    };
    for (int step = 0; step < kMostSteps && !standsOut(colour); ++step)
        colour = mix(colour, extreme, 0.1);
    return standsOut(colour) ? colour : extreme;
}

Rgb legible(Rgb colour, Rgb background)
{
    return legible(colour, background, background);
}

// How far a mark's fill goes from the background towards the selection's colour: far enough
// to be seen at a glance over a screen of text, near enough to the background that the text
// on it needs little change.
constexpr double kMarkShare = 0.3;
// Below this contrast with the background a fill is hard to see; a selection colour that
// close to the background is left for the text colour.
constexpr double kLeastMarkContrast = 1.15;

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

MarkColours searchMarkColours(Rgb text, Rgb background, Rgb selection)
{
    const Rgb towards =
        contrastRatio(selection, background) >= kLeastMarkContrast ? selection : text;
    const double selectionContrast = contrastRatio(towards, background);
    double share = kMarkShare;
    Rgb fill = mix(background, towards, share);
    // A mix is not always darker or lighter in proportion: kept below the selection's own
    // contrast, so that the current match is always the one that stands out.
    while (share > 0.05 && contrastRatio(fill, background) >= selectionContrast) {
        share /= 2;
        fill = mix(background, towards, share);
    }
    return {fill, legible(text, fill, background)};
}

} // namespace tagwright
