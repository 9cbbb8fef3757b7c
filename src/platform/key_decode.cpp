/*
 * Turns one curses read into key text, splitting on the status first: key codes go through two
 * fixed cases and then a scan-code table, characters through control cases, ASCII and finally the
 * code page. Whatever matches nothing becomes empty text.
 */
#include "platform/key_decode.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/codepage.hpp"

namespace trs {
namespace {

// The leading NUL makes the text two bytes long, so KEY_UP gives 0 then 72 and cannot be mistaken
// for the letter H, which is 72 alone.
std::string extended(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

struct ScanCode {
    int key;
    int scan;
};

// The PC keyboard's scan codes; the keypad corners stand for the keys printed on them when
// the terminal sends the keypad's own codes.
constexpr ScanCode kScanCodes[] = {
    {KEY_UP, 72},    {KEY_DOWN, 80},   {KEY_LEFT, 75},   {KEY_RIGHT, 77}, {KEY_PPAGE, 73},
    {KEY_NPAGE, 81}, {KEY_HOME, 71},   {KEY_END, 79},    {KEY_IC, 82},    {KEY_DC, 83},
    {KEY_A1, 71},    {KEY_A3, 73},     {KEY_B2, 76},     {KEY_C1, 79},    {KEY_C3, 81},
    {KEY_BTAB, 15},  {KEY_F(1), 59},   {KEY_F(2), 60},   {KEY_F(3), 61},  {KEY_F(4), 62},
    {KEY_F(5), 63},  {KEY_F(6), 64},   {KEY_F(7), 65},   {KEY_F(8), 66},  {KEY_F(9), 67},
    {KEY_F(10), 68}, {KEY_F(11), 133}, {KEY_F(12), 134},
};

}  // namespace

std::string decode_key(int status, std::uint32_t key) {
    if (status == KEY_CODE_YES) {
        if (key == KEY_ENTER) return "\r";
        if (key == KEY_BACKSPACE) return "\b";
        for (const auto& s : kScanCodes) {
            if (static_cast<std::uint32_t>(s.key) == key) return extended(s.scan);
        }
        return {};
    }
    if (status != OK) return {};
    switch (key) {
        case 10:
        case 13:
            return "\r";
        case 8:
        case 127:
            return "\b";
        case 0:
            return extended(3);  // Ctrl+@, as the PC reports it
        default:
            break;
    }
    // Codes below 128 not folded above pass unchanged, so Esc stays 27; only higher ones need the
    // code page.
    if (key < 0x80) return std::string(1, static_cast<char>(key));
    if (auto byte = codepage::from_unicode(static_cast<char32_t>(key))) {
        return std::string(1, static_cast<char>(*byte));
    }
    return {};
}

}  // namespace trs
