/*
 * Splits a DOS attribute byte into a curses look and numbers colour pairs on first use, telling
 * the caller once per pair to define it.
 */
#include "platform/curses_colors.hpp"

#include "platform/screen.hpp"

namespace trs::curses_colors {

Style style_for(std::uint8_t attr, int colors) {
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    Style s;
    if (colors < 8) {
        s.bold = fg >= 8;
        s.reverse = bg != 0;
        return s;
    }
    s.bg = kDosToCurses[static_cast<std::size_t>(bg)];
    s.fg = kDosToCurses[static_cast<std::size_t>(fg & 7)];
    if (fg >= 8) {
        if (colors >= 16) {
            // Attribute 0x1E has foreground 14: 14 & 7 = 6 maps to 3, and the bright half makes it
            // 11.
            s.fg = static_cast<short>(s.fg + 8);
        } else {
            s.bold = true;
        }
    }
    return s;
}

PairTable::PairTable(int color_pairs) : limit_(color_pairs) {
    reserve(kHighlightAttr);
}

void PairTable::reserve(std::uint8_t attr) {
    // Zero in pairs_ means no pair yet, so a number once given stays.
    if (attr != kNormalAttr && pairs_[attr] == 0 && next_ < limit_) pairs_[attr] = next_++;
}

PairTable::Pair PairTable::pair_for(std::uint8_t attr) {
    reserve(attr);
    if (short p = pairs_[attr]) {
        const bool is_new = !defined_[attr];
        defined_[attr] = true;
        return {p, is_new};
    }
    return {0, false};
}

}  // namespace trs::curses_colors
