// Axis-aligned rectangles in whole pixels, used for every collision test.
#pragma once

#include <algorithm>

namespace skimwing {

struct Rect {
    int x = 0;  // left edge
    int y = 0;  // top edge
    int w = 0;
    int h = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// True when the two rectangles share an area greater than zero: rectangles
// that only touch along an edge or at a corner do not overlap.
constexpr bool overlaps(const Rect& a, const Rect& b)
{
    const int shared_w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const int shared_h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return shared_w > 0 && shared_h > 0;
}

}  // namespace skimwing
