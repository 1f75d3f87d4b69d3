// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tagwright {

// Places and sizes in twips: 1440 to the logical inch of the screen.
struct TwipsPoint {
    int left = 0;
    int top = 0;
    friend bool operator==(const TwipsPoint &, const TwipsPoint &) = default;
};

struct TwipsSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsSize &, const TwipsSize &) = default;
};

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect &, const TwipsRect &) = default;
};

// Whole-twip halving: the remainder is dropped (towards zero), as the placement rules ask.
constexpr int halfTwips(int twips)
{
    return twips / 2;
}

// Where a window of outer size `window` goes to stand in the middle of `screen`.
TwipsPoint centeredOrigin(TwipsSize screen, TwipsSize window);

} // namespace tagwright
