// The Kamenicky table checked against two independent references: libenca's KEYBCS2 map for
// the whole table, and glibc's CP437 converter for the part of the upper half that Kamenicky
// shares with the PC code page.
#include "platform/codepage.hpp"

#include <enca.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <string>

namespace trs {
namespace {

// Bytes where the references name different code points for the same glyph. Our table keeps
// the glyph the screen font draws, which is the PC's: libenca reads 0xE1 as Greek beta and
// 0xE6 as Greek mu where CP437 has the sharp s and the micro sign, 0xED as the empty-set sign
// where CP437 has phi, and 0xF9/0xFA as the middle dot and the dot above where CP437 has the
// bullet operator and the middle dot. At 0xAD Kamenicky has the section sign where CP437 has
// the inverted exclamation mark; there libenca is right and our table follows it.
struct Disagreement {
    std::uint8_t byte;
    char32_t enca;
    char32_t cp437;
    char32_t ours;
};
constexpr std::array<Disagreement, 6> kDisagreements{{
    {0xAD, 0x00A7, 0x00A1, 0x00A7},
    {0xE1, 0x03B2, 0x00DF, 0x00DF},
    {0xE6, 0x03BC, 0x00B5, 0x00B5},
    {0xED, 0x2205, 0x03C6, 0x03C6},
    {0xF9, 0x00B7, 0x2219, 0x2219},
    {0xFA, 0x02D9, 0x00B7, 0x00B7},
}};

const Disagreement* disagreement(int byte) {
    for (const auto& d : kDisagreements) {
        if (d.byte == byte) return &d;
    }
    return nullptr;
}

std::array<unsigned int, 256> enca_keybcs2() {
    std::array<unsigned int, 256> map{};
    const int cs = enca_parse_encoding_name("KEYBCS2").charset;
    EXPECT_TRUE(enca_charset_has_ucs2_map(cs));
    EXPECT_TRUE(enca_charset_ucs2_map(cs, map.data()));
    return map;
}

char32_t cp437(std::uint8_t byte) {
    static iconv_t cd = iconv_open("UTF-32LE", "CP437");
    char in = static_cast<char>(byte);
    char32_t out = 0;
    char* ip = &in;
    char* op = reinterpret_cast<char*>(&out);
    std::size_t il = 1, ol = sizeof out;
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1)) << int{byte};
    return out;
}

TEST(CodepageTest, MatchesLibencaKeybcs2) {
    const auto enca = enca_keybcs2();
    // libenca gives the control codes for 0x00 to 0x1F and 0x7F; the screen shows glyphs there.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x7F) continue;
        const char32_t ours = codepage::to_unicode(static_cast<std::uint8_t>(b));
        if (const auto* d = disagreement(b)) {
            EXPECT_EQ(enca[static_cast<std::size_t>(b)], d->enca) << std::hex << b;
            EXPECT_EQ(ours, d->ours) << std::hex << b;
        } else {
            EXPECT_EQ(ours, enca[static_cast<std::size_t>(b)]) << std::hex << b;
        }
    }
}

TEST(CodepageTest, UpperHalfFromSectionSignMatchesCp437) {
    for (int b = 0xAD; b <= 0xFF; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        if (const auto* d = disagreement(b)) {
            EXPECT_EQ(cp437(byte), d->cp437) << std::hex << b;
        } else {
            EXPECT_EQ(codepage::to_unicode(byte), cp437(byte)) << std::hex << b;
        }
    }
}

TEST(CodepageTest, PrintableBytesSurviveUtf8RoundTrip) {
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x7F) continue;
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(codepage::from_utf8(codepage::to_utf8(byte)), byte) << std::hex << b;
    }
}

TEST(CodepageTest, LettersOutsideTheCodePageAreDropped) {
    // "Łódź": the Polish L and z with acute are not Kamenicky letters, o with acute is (0xA2).
    EXPECT_EQ(codepage::from_utf8("\xC5\x81\xC3\xB3"
                                  "d\xC5\xBA"),
              "\xA2"
              "d");
    EXPECT_FALSE(codepage::from_unicode(0x0141).has_value());
}

}  // namespace
}  // namespace trs
