// Curses keys to the key text the program compares.
#pragma once

#include <cstdint>
#include <string>

namespace trs {

// One result of wget_wch: `status` is OK for a character, KEY_CODE_YES for a key code, ERR
// for none. Gives one byte for an ordinary key (Enter 13, Esc 27, Backspace 8, Tab 9, a
// control code for Ctrl with a letter, a letter in the screen code page), NUL and the PC scan
// code for an extended key, and the empty text for a resize, an unknown key or a letter the
// code page lacks.
std::string decode_key(int status, std::uint32_t key);

}  // namespace trs
