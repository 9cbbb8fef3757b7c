// Czech letters on a plotter whose fonts know only the plain Latin letters: the accent
// notation of label text names a base letter and its accent, and the letter is drawn as the
// base glyph with the accent stroke above it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "virtual/stroke_font.hpp"

namespace trs::vplot {

enum class Accent : std::uint8_t { none, acute, caron };

// The precomposed Unicode letter of a base letter with an accent, or 0 when Unicode has none
// (the label text then carries the base letter and a combining mark).
char32_t accented_letter(std::uint32_t base, Accent accent);

// The reverse, for Czech letters that arrive already composed (the code page's bytes).
std::optional<std::pair<std::uint32_t, Accent>> split_accented(char32_t letter);

// The base glyph with the accent drawn above it, in the base font's units. The dot of "i" gives
// way to the acute; "d" and "t" carry their caron as a short stroke beside the stem, as Czech
// type sets them.
Glyph compose_accent(const Glyph& base, std::uint32_t base_letter, Accent accent,
                     double cap_height);

}  // namespace trs::vplot
