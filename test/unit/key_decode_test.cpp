/*
 * Feeds decode_key pairs of a curses status and key value and compares the key text it returns.
 * Ordinary characters give one byte, special keys give a zero byte followed by a scan code, and
 * input without a meaning here gives an empty string. Each table row runs as a test of its own,
 * named after the row.
 */
#include "platform/key_decode.hpp"

#include <gtest/gtest.h>

#include <string>

#define NCURSES_NOMACROS
#include <curses.h>

namespace trs {
namespace {

// The status decides how key is read: with OK it is a character code, with KEY_CODE_YES a KEY_
// constant. The name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
struct KeyCase {
    const char* name;
    int status;
    std::uint32_t key;
    std::string text;
};

std::string ext(int scan) {
    // Built from single characters, since a C string would end at the leading zero. The cast keeps
    // the byte for codes above 127, such as 133 for F11.
    return std::string{'\0', static_cast<char>(scan)};
}

class KeyDecodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecodeTest, GivesKeyText) {
    EXPECT_EQ(decode_key(GetParam().status, GetParam().key), GetParam().text);
}

// Codes 13 and 10 both give "\r", and 127 and 8 both give "\b". Code 0 becomes the two-byte
// ext(3), not a lone zero byte.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecodeTest,
    ::testing::Values(
        KeyCase{"letter", OK, 'a', "a"}, KeyCase{"digit", OK, '7', "7"},
        KeyCase{"space", OK, ' ', " "}, KeyCase{"enter_cr", OK, 13, "\r"},
        KeyCase{"enter_lf", OK, 10, "\r"}, KeyCase{"enter_keypad", KEY_CODE_YES, KEY_ENTER, "\r"},
        KeyCase{"esc", OK, 27, "\x1b"}, KeyCase{"backspace_del", OK, 127, "\b"},
        KeyCase{"backspace_bs", OK, 8, "\b"},
        KeyCase{"backspace_key", KEY_CODE_YES, KEY_BACKSPACE, "\b"}, KeyCase{"tab", OK, 9, "\t"},
        KeyCase{"ctrl_c", OK, 3, "\x03"}, KeyCase{"ctrl_z", OK, 26, "\x1a"},
        KeyCase{"ctrl_at", OK, 0, ext(3)},
        // Czech letters arrive as code points and leave as Kamenicky bytes
        KeyCase{"c_caron", OK, 0x010D, "\x87"}, KeyCase{"r_caron_cap", OK, 0x0158, "\x9e"},
        KeyCase{"u_ring", OK, 0x016F, "\x96"}, KeyCase{"not_in_code_page", OK, 0x0142, ""},
        KeyCase{"c1_control", OK, 0x85, ""}, KeyCase{"up", KEY_CODE_YES, KEY_UP, ext(72)},
        KeyCase{"down", KEY_CODE_YES, KEY_DOWN, ext(80)},
        KeyCase{"left", KEY_CODE_YES, KEY_LEFT, ext(75)},
        KeyCase{"right", KEY_CODE_YES, KEY_RIGHT, ext(77)},
        KeyCase{"page_up", KEY_CODE_YES, KEY_PPAGE, ext(73)},
        KeyCase{"page_down", KEY_CODE_YES, KEY_NPAGE, ext(81)},
        KeyCase{"home", KEY_CODE_YES, KEY_HOME, ext(71)},
        KeyCase{"end", KEY_CODE_YES, KEY_END, ext(79)},
        KeyCase{"keypad_end", KEY_CODE_YES, KEY_C1, ext(79)},
        KeyCase{"insert", KEY_CODE_YES, KEY_IC, ext(82)},
        KeyCase{"delete", KEY_CODE_YES, KEY_DC, ext(83)},
        KeyCase{"f1", KEY_CODE_YES, KEY_F(1), ext(59)},
        KeyCase{"f10", KEY_CODE_YES, KEY_F(10), ext(68)},
        KeyCase{"f11", KEY_CODE_YES, KEY_F(11), ext(133)},
        KeyCase{"f12", KEY_CODE_YES, KEY_F(12), ext(134)},
        KeyCase{"resize", KEY_CODE_YES, KEY_RESIZE, ""},
        KeyCase{"mouse", KEY_CODE_YES, KEY_MOUSE, ""},
        KeyCase{"shift_left", KEY_CODE_YES, KEY_SLEFT, ""}, KeyCase{"no_key", ERR, 0, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace trs
