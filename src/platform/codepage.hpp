// The screen's code page: Kamenicky (KEYBCS2), one byte per glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trs::codepage {

// Unicode code point of the glyph that the screen shows for a byte (0x00 to 0x1F are the
// PC's graphic glyphs, as the text screen shows them).
char32_t to_unicode(std::uint8_t byte);

// The byte whose glyph is this code point, if the code page has one.
std::optional<std::uint8_t> from_unicode(char32_t cp);

// Bytes of the code page to UTF-8 text.
std::string to_utf8(std::string_view bytes);

// UTF-8 text to bytes of the code page; letters the code page lacks are dropped.
std::string from_utf8(std::string_view text);

// One code point as UTF-8.
std::string encode_utf8(char32_t cp);

}  // namespace trs::codepage
