// The Kamenicky table, written out here because glibc's iconv has none. Bytes 0x00 to 0x1F
// and 0x7F are the PC's graphic glyphs; 0x80 to 0xAB are the Czech and Slovak letters, 0xAD
// is the section sign; the rest of the upper half is the PC's code page 437.
#include "platform/codepage.hpp"

#include <array>
#include <unordered_map>

namespace trs::codepage {
namespace {

// Built at compile time and indexed by the byte itself. The four fills (0 to 31, 32 to 126, 0x7F,
// 128 to 255) cover all 256 entries, so a lookup needs no range check.
constexpr std::array<char32_t, 256> kTable = [] {
    std::array<char32_t, 256> t{};
    constexpr char32_t low[32] = {
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
        0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
        0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
        0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    for (int i = 0; i < 32; ++i) t[static_cast<std::size_t>(i)] = low[i];
    for (int i = 32; i < 127; ++i) t[static_cast<std::size_t>(i)] = static_cast<char32_t>(i);
    t[0x7F] = 0x2302;
    constexpr char32_t high[128] = {
        // 0x80: Kamenicky letters
        0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D,
        0x011B, 0x011A, 0x0139, 0x00CD, 0x013E, 0x013A, 0x00C4, 0x00C1,
        0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,
        0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165,
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0148, 0x0147, 0x016E, 0x00D4,
        0x0161, 0x0159, 0x0155, 0x0154, 0x00BC, 0x00A7, 0x00AB, 0x00BB,
        // 0xB0: code page 437 from here on
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    for (int i = 0; i < 128; ++i) t[static_cast<std::size_t>(128 + i)] = high[i];
    return t;
}();

// The inverse of kTable, built on the first call and never freed, so it stays usable even while
// static objects are being destroyed at exit.
const std::unordered_map<char32_t, std::uint8_t>& reverse_table() {
    static const auto* map = [] {
        auto* m = new std::unordered_map<char32_t, std::uint8_t>();
        // Printable ASCII and the upper half only: typed text never yields control bytes.
        for (int i = 255; i >= 32; --i) {
            // Leaving out the graphic glyphs also settles double entries: the section sign stands
            // at both 0x15 and 0xAD, and only 0xAD gets into the map. The loop counts down so that
            // the lowest byte would win if a code point occurred twice in the range.
            if (i == 0x7F) continue;
            (*m)[kTable[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
        }
        return m;
    }();
    return *map;
}

}  // namespace

char32_t to_unicode(std::uint8_t byte) { return kTable[byte]; }

std::optional<std::uint8_t> from_unicode(char32_t cp) {
    const auto& m = reverse_table();
    if (auto it = m.find(cp); it != m.end()) return it->second;
    return std::nullopt;
}

// Picks the sequence length by the size of the code point, then spreads its bits in groups of six
// from the low end. U+010C gives 0xC0 | 4 and 0x80 | 0x0C, that is C4 8C.
std::string encode_utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // The cast matters where char is signed: bytes from 0x80 up would otherwise become negative
    // indices. Control bytes come out as glyphs, so 0x0A yields U+25D9 and no line break, and 0x00
    // yields a space.
    for (char c : bytes) out += encode_utf8(kTable[static_cast<std::uint8_t>(c)]);
    return out;
}

std::string from_utf8(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        // The lead byte's top bits give the length: 110 for two bytes, 1110 for three, 11110 for
        // four. A continuation byte matches none of these and gets 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > text.size()) {
            ++i;  // a stray byte is no letter
            continue;
        }
        // The mask removes the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
        // C4 8C this leaves 4, the loop makes it (4 << 6) | 0x0C = 0x10C, and the lookup returns
        // byte 0x80.
        char32_t cp = len == 1 ? b : static_cast<char32_t>(b & (0x7F >> len));
        for (int k = 1; k < len; ++k) {
            cp = (cp << 6) | (static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        i += static_cast<std::size_t>(len);
        // ASCII bypasses the lookup, so control characters such as line feed pass unchanged
        // although the reverse table lacks them.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (auto byte = from_unicode(cp)) {
            out.push_back(static_cast<char>(*byte));
        }
    }
    return out;
}

}  // namespace trs::codepage
