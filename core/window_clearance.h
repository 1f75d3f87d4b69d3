// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>

namespace tagwright {

// A rectangle on the screen in device-independent pixels, as the window system places
// windows; right() and bottom() are one past the last pixel.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool intersects(const ScreenRect &other) const;
    friend bool operator==(const ScreenRect &, const ScreenRect &) = default;
};

// The rows of a text view: how high each is, how many are shown, and how many the text can
// scroll by each way from where it stands (`before`: rows above the top one).
struct ViewRows {
    int height = 1;
    int count = 1;
    int before = 0;
    int after = 0;
};

// The row of the view that a target standing at row `at` (0 the top) scrolls to so that it
// stands clear of every frame: the nearest to `at` where all its rows are shown; nullopt when
// the frames, or the ends of the text, leave no such row.
std::optional<int> rowClearOf(std::span<const ScreenRect> frames, ScreenRect target, int at,
                              ViewRows rows);

// Where a window's frame goes so as not to cover target: the nearest place right or left of
// it, or below or above it, that lies wholly within screen; nullopt when there is none.
std::optional<ScreenRect> frameAside(ScreenRect frame, ScreenRect target, ScreenRect screen);

} // namespace tagwright
