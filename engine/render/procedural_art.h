#pragma once

#include "engine/render/bitmap.h"

namespace engine::art {

// White shapes with anti-aliased alpha, for tinting by vertex colour. Sizes in pixels.

/// A rounded rectangle `size`×`size` with corner `radius`; slice it with a border of
/// `radius` + 1 on every side to stretch it to any size.
Bitmap RoundedRect(int size, float radius);
/// A soft drop shadow: a rounded rectangle of `radius` blurred over `blur` pixels, padded
/// by `blur`; slice with a border of radius + 2 × blur.
Bitmap SoftShadow(int size, float radius, float blur);
/// A filled disc `size` across.
Bitmap Disc(int size);
/// The outline of a rounded square `size` across with corner `radius`, `thickness` wide;
/// slice it with a border of `radius` + 1 to frame a rect of any size.
Bitmap RoundedFrame(int size, float radius, float thickness);
/// A ring `size` across, `thickness` wide.
Bitmap Ring(int size, float thickness);
/// Top-to-bottom brightness ramp from `top` to `bottom` (0..1 white levels), `height` tall.
Bitmap VerticalRamp(int height, float top, float bottom);

}  // namespace engine::art
