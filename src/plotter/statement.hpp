// Output statements: items in order, each followed by a separator. The notation is shared by
// the plotter channel and the screen:
//   {"PA PU ", num(x), num(y)}        items separated by ";", the statement ends with CR LF
//   {"PU", num(x), zone, num(y)}      `zone` stands for the "," separator after an item
//   {"LB", text, open}                `open` after the last item: the line is left open
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace trs {

struct Item {
    enum class Kind : std::uint8_t { text, number, integer, zone, open };

    // A literal's length is known at compile time (it may hold NUL bytes: the glyphs).
    template <std::size_t N>
    Item(const char (&s)[N]) : kind(Kind::text), text(s, N - 1) {}  // NOLINT: literal items
    Item(const char* s) : kind(Kind::text), text(s) {}              // NOLINT
    Item(std::string_view s) : kind(Kind::text), text(s) {}         // NOLINT
    Item(const std::string& s) : kind(Kind::text), text(s) {}       // NOLINT

    static constexpr Item make(Kind k) { return Item(k); }

    Kind kind;
    std::string_view text;
    float number = 0.0f;
    std::int16_t integer = 0;

  private:
    constexpr explicit Item(Kind k) : kind(k) {}
    friend Item num(float);
    friend Item integer(std::int16_t);
};

// A number item (single precision). Takes a float only: formulas are rounded to single
// before they are sent.
inline Item num(float v) {
    Item i(Item::Kind::number);
    i.number = v;
    return i;
}
// Whole-number literals of the statements ("PR"; 1500; 0) are exact in single precision.
inline Item num(int v) {
    return num(static_cast<float>(v));
}
void num(double) = delete;

// An integer item (16-bit).
inline Item integer(std::int16_t v) {
    Item i(Item::Kind::integer);
    i.integer = v;
    return i;
}

inline const Item zone = Item::make(Item::Kind::zone);
inline const Item open = Item::make(Item::Kind::open);

using Statement = std::initializer_list<Item>;

}  // namespace trs
