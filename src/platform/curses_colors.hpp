// How the text screen's DOS attributes become curses colours.
#pragma once

#include <array>
#include <cstdint>

namespace trs::curses_colors {

// Curses colour numbers by DOS colour 0 to 7: black, blue, green, cyan, red, magenta, brown,
// light grey. DOS counts blue as 1 and red as 4; curses the other way round.
inline constexpr std::array<short, 8> kDosToCurses = {0, 4, 2, 6, 1, 5, 3, 7};

struct Style {
    short fg = 0;
    short bg = 0;
    bool bold = false;     // the bright half of the foregrounds on an eight-colour terminal
    bool reverse = false;  // a non-black background on a terminal without colours
    bool operator==(const Style&) const = default;
};

// The look of an attribute (background in bits 4 to 6, foreground in bits 0 to 3) on a
// terminal with `colors` colours.
Style style_for(std::uint8_t attr, int colors);

// Colour pairs handed out as attributes first appear, so that a terminal with few pairs still
// has one for each attribute the program uses. The normal colours (0x07) are pair 0: without
// use_default_colors curses draws pair 0 as light grey on black, sending the colours
// explicitly, and returns to pair 0 after every update, so the normal colours cost nothing
// there. The highlight (0x57) has pair 1 up front.
class PairTable {
  public:
    explicit PairTable(int color_pairs);

    struct Pair {
        short number;
        bool is_new;  // first time asked for: the caller defines it now (init_pair)
    };
    // When the pairs run out, attributes without one are drawn in the normal colours.
    Pair pair_for(std::uint8_t attr);

  private:
    void reserve(std::uint8_t attr);

    std::array<short, 256> pairs_{};
    std::array<bool, 256> defined_{};
    short next_ = 1;
    int limit_;
};

}  // namespace trs::curses_colors
