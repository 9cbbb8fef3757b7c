// A vector font made for plotters: each glyph is a set of strokes (polylines).
#pragma once

#include <cstdint>
#include <vector>

#include "virtual/plot_sink.hpp"

namespace trs::vplot {

struct Glyph {
    // Font units, the baseline at y = 0, y up; the glyph's advance runs from `left` to
    // `right`.
    int left = 0;
    int right = 0;
    std::vector<std::vector<Point>> strokes;
};

class StrokeFont {
  public:
    virtual ~StrokeFont() = default;
    // The glyph of a character (Latin-1 code; a letter the font lacks gives nullptr).
    virtual const Glyph* glyph(std::uint32_t code) const = 0;
    // The height of a capital letter in font units (scales the glyphs into the SI cell).
    virtual double cap_height() const = 0;
};

}  // namespace trs::vplot
