#pragma once
#include "engine/ui.h"

namespace testing_support {

// Whether `inner` lies within `outer`, give or take a pixel's rounding.
inline bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
    return inner.left >= outer.left - 0.5f && inner.top >= outer.top - 0.5f &&
           inner.left + inner.width <= outer.left + outer.width + 0.5f &&
           inner.top + inner.height <= outer.top + outer.height + 0.5f;
}

// Whether `a` and `b` share any pixel.
inline bool Intersect(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

}  // namespace testing_support
