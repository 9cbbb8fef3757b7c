/*
 * Sends the plotter the figures that several sheets share. Positions and texts come from the
 * program state rather than from arguments, so a caller sets cross_x and cross_y, or label_x,
 * label_y and the texts, before the call. The header row moves label_x on as it goes; the other
 * figures leave the state unchanged.
 */
#include "plotter/figures.hpp"

#include <string_view>

namespace trs {
namespace {

// The four user-defined characters of the title block; a byte below 32 does not count as a
// column on the channel.
constexpr unsigned char kGlyph1[] = {42, 88, 72, 65, 67, 76, 92, 106, 114, 121, 241};
constexpr unsigned char kGlyph2[] = {34, 88, 72, 65, 67, 76, 116, 123, 122, 113, 241};
constexpr unsigned char kGlyph3[] = {4, 96, 0, 82, 32, 112, 121, 123, 116, 99, 106, 242};
constexpr unsigned char kGlyph4[] = {1, 72, 112, 121, 114, 98, 50, 123, 116, 76, 195};

// The length comes from the array type, since kGlyph3 holds a zero byte that would cut short a
// view built from a bare pointer.
template <std::size_t N>
std::string_view glyph(const unsigned char (&bytes)[N]) {
    return {reinterpret_cast<const char*>(bytes), N};
}

// Adds in double and rounds to single once, because num() takes no double.
float plus(float a, double b) {
    return static_cast<float>(static_cast<double>(a) + b);
}

}  // namespace

void draw_cross(Context& ctx) {
    const float x = ctx.st.cross_x, y = ctx.st.cross_y;
    ctx.channel.send({"PA PU ", num(plus(x, -20)), num(y), "PD ", num(plus(x, 20)), num(y)});
    ctx.channel.send({"PU ", num(x), num(plus(y, 20)), "PD ", num(x), num(plus(y, -20)), "PU "});
}

void plot_result_label(Context& ctx) {
    const ProgramState& st = ctx.st;
    ctx.channel.send({"SA;PU", num(st.label_x), num(st.label_y), "LB", st.result_caption,
                      num(st.result_value), st.result_unit, st.label_end});
    ctx.channel.send({"SS;"});
}

// With label_x at 72 the four fields start at 72, 472, 760 and 1240. label_x stays at 1240
// afterwards, so a caller must set it again for its next label.
void plot_header_row(Context& ctx) {
    ProgramState& st = ctx.st;
    ctx.channel.send(
        {"SA;PU", num(st.label_x), zone, num(st.label_y), "LBDATUM:", st.date_text, st.label_end});
    st.label_x = plus(st.label_x, 400);
    ctx.channel.send({"PU", num(st.label_x), zone, num(st.label_y),
                      "LBPO}RAD{I:", integer(st.drawing_order), st.label_end});
    st.label_x = plus(st.label_x, 288);
    ctx.channel.send({"PU", num(st.label_x), zone, num(st.label_y),
                      "LB}C{ISLO STROJE:", integer(st.machine_number), st.label_end});
    st.label_x = plus(st.label_x, 480);
    ctx.channel.send({"PU", num(st.label_x), zone, num(plus(st.label_y, -10)),
                      "SI5,0,0,5;LBTEST:", st.test_label, st.label_end});
    ctx.channel.send({"SS;"});
}

void draw_title_block(Context& ctx) {
    const ProgramState& st = ctx.st;
    const float x = st.label_x, y = st.label_y;
    // The second pass, shifted by one unit in x and y, thickens the strokes.
    for (int k = 0; k <= 1; ++k) {
        ctx.channel.send({"PU", zone, num(plus(x, k)), zone, num(plus(y, k)), open});
        ctx.channel.send({"UC", zone, glyph(kGlyph1), "UC", zone, glyph(kGlyph2), zone, "UC", zone,
                          glyph(kGlyph3), zone, "UC", zone, glyph(kGlyph4), open});
    }
    // Two nested frames: 180 by 84 from (x-24, y-24), then 188 by 92 from (x-28, y-28), 4 units
    // outside the first on every side.
    for (int f = 0; f <= 4; f += 4) {
        ctx.channel.send({"PU", zone, num(plus(x, -24 - f)), zone, num(plus(y, -24 - f)), open});
        ctx.channel.send({"ER", zone, num(2 * f + 180), zone, num(2 * f + 84)});
    }
    ctx.channel.send({"SI2,0,0,3;PU", zone, num(plus(x, -116)), zone, num(plus(y, -64)), open});
    ctx.channel.send({"LB", st.title_text, st.label_end, open});
    ctx.channel.send({"PU", zone, num(plus(x, -64)), zone, num(plus(y, 48)), "CI16", open});
    ctx.channel.send({"PU", zone, num(plus(x, -72)), zone, num(plus(y, 36)), "SI4,0,0,3;LBC", zone,
                      st.label_end, open});
}

}  // namespace trs
