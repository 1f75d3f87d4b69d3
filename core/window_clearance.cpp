// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window_clearance.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tagwright {

// Finds places where a target and the windows near it do not overlap: rowClearOf() scrolls the
// target within its view, frameAside() moves a frame within the screen. Both try candidate places
// and test them with intersects(), keeping the nearest that passes. Rectangles that only share an
// edge do not intersect, as right() and bottom() are one past the last pixel, and an empty one
// intersects nothing.
bool ScreenRect::intersects(const ScreenRect &other) const
{
    return !isEmpty() && !other.isEmpty() && left < other.right() && other.left < right() &&
           top < other.bottom() && other.top < bottom();
}

std::optional<int> rowClearOf(std::span<const ScreenRect> frames, ScreenRect target, int at,
                              ViewRows rows)
{
    // At least 1, as the height divides below.
    const int height = std::max(rows.height, 1);
    // Rounded up, so a target 30 pixels high in rows of 20 takes 2 rows.
    const int targetRows = std::max(1, (target.height + height - 1) / height);
    // Scrolling the text down by a row moves the target a row down.
    const int lowest = std::max(0, at - rows.after);
    // In a view of 10 rows a target of 2 can stand no lower than row 8; one taller than the view
    // makes this negative, so no row passes.
    const int highest = std::min(rows.count - targetRows, at + rows.before);
    const auto clearAt = [&](int row) {
        if (row < lowest || row > highest)
            return false;
        ScreenRect moved = target;
        moved.top += (row - at) * height;
        return std::none_of(frames.begin(), frames.end(),
                            [&](const ScreenRect &frame) { return frame.intersects(moved); });
    };
    // Outwards from where it stands, down first.
    for (int distance = 0; distance < rows.count; ++distance) {
        if (clearAt(at + distance))
            return at + distance;
        if (clearAt(at - distance))
            return at - distance;
    }
    return std::nullopt;
}

std::optional<ScreenRect> frameAside(ScreenRect frame, ScreenRect target, ScreenRect screen)
{
    // Also keeps the bounds given to std::clamp below in order, which it requires.
    if (frame.width > screen.width || frame.height > screen.height)
        return std::nullopt;
    const auto withinScreen = [&](int left, int top) {
        return ScreenRect{std::clamp(left, screen.left, screen.right() - frame.width),
                          std::clamp(top, screen.top, screen.bottom() - frame.height), frame.width,
                          frame.height};
    };
    const ScreenRect candidates[] = {
        withinScreen(target.right(), frame.top),
        withinScreen(target.left - frame.width, frame.top),
        withinScreen(frame.left, target.bottom()),
        withinScreen(frame.left, target.top - frame.height),
    };
    std::optional<ScreenRect> nearest;
    long shortest = std::numeric_limits<long>::max();
    for (const ScreenRect &candidate : candidates) {
        // Being pushed back onto the screen can put a candidate over the target again.
        if (candidate.intersects(target))
            continue;
        const long moved = std::labs(long(candidate.left) - frame.left) +
                           std::labs(long(candidate.top) - frame.top);
        // Strictly less, so that equal distances go to the earlier candidate: right, left, below,
        // above.
        if (moved < shortest) {
            shortest = moved;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace tagwright
