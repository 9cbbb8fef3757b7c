// Test 1: the test sheet that measures drawing speed, writing speed and pen-lift time from how
// long the plotter channel takes to accept known command text.
#include <cmath>

#include "frame/entries.hpp"
#include "frame/screen_print.hpp"
#include "plotter/figures.hpp"
#include "plotter/test_frame.hpp"
#include "tests/tests.hpp"

namespace trs {
namespace {

// Formulas run in double and are rounded here, since num() and the state's figures take single
// precision.
float sgl(double v) {
    return static_cast<float>(v);
}

// Where and how a measured figure is shown on the screen and written on the sheet.
struct Figure {
    int row, col;
    const char* screen_caption;  // plain letters
    const char* sheet_caption;   // in the accent notation
    const char* unit;
    float label_x;
    const char* cell;  // the character cell of the label, sent before it
};

constexpr Figure kDrawingSpeed{
    16, 25, "Rychlost kresby =", "Rychlost kresby =", "cm/s", 208, "SI0,-4,4,0;"};
constexpr Figure kWritingSpeed{18,
                               11,
                               "Rychlost psani - znaky 2*3 mm =",
                               "Rychlost psan{i - znaky 2*3 mm =",
                               "znaku/s",
                               144,
                               "SI0,-4,4,0;"};
constexpr Figure kPenLift{
    20, 21, "Doba zdvihu pisatka =", "Doba zdvihu pis{atka =", "ms", 80, "PA;SI0,-4,4,0;"};

// The figure in result_value on the screen, then as a result label on the sheet.
void report(Context& ctx, const Figure& f) {
    ProgramState& st = ctx.st;
    st.result_caption = f.sheet_caption;
    st.result_unit = f.unit;
    locate(ctx, f.row, f.col, true);
    print(ctx, {f.screen_caption, num(st.result_value), st.result_unit});
    refresh(ctx);
    // plot_result_label reads its position from the state, so the label position the caller had
    // there is lost.
    st.label_x = f.label_x;
    st.label_y = 1420;
    ctx.channel.send({f.cell});
    plot_result_label(ctx);
}

void drawing_speed(Context& ctx) {
    ProgramState& st = ctx.st;
    read_stopwatch(ctx);
    st.stopwatch_start = st.stopwatch;
    // Each pass draws a 1500 by 2100 rectangle once in each direction and ends where it began. Ten
    // outlines of 7200 units make 72000 units, which the formula below counts as 900 cm, or 80
    // units to the centimetre; 45 s would give 20 cm/s. A change to the passes or sides must
    // change that formula too.
    for (int i = 0; i < 5; ++i) {
        ctx.channel.send({"PD;PR", num(1500), num(0), num(0), num(2100), num(-1500), num(0), num(0),
                          num(-2100)});
        ctx.channel.send(
            {"PR", num(0), num(2100), num(1500), num(0), num(0), num(-2100), num(-1500), num(0)});
    }
    read_stopwatch(ctx);
    const float t = elapsed(st.stopwatch_start, st.stopwatch);
    const float v = per_time(7200.0 / 8.0, t);
    st.result_value = sgl(std::floor(100.0 * v + 0.5) / 100.0);
    report(ctx, kDrawingSpeed);
    // Drawn again at the place of the earlier cross: if the pen position slipped in between, the
    // two do not coincide.
    draw_cross(ctx);
}

// Writes eight rows, with a from 2 to 9, but times only the row with a = 4. The flag is raised
// once the row before it is finished, and the stopwatch starts after the pen move to the new row.
// The caller passes 0 so that the first two rows go untimed.
void writing_speed(Context& ctx, std::int16_t& timing_pending) {
    ProgramState& st = ctx.st;
    st.cross_y = 1500;
    st.cross_x = 50;
    draw_cross(ctx);
    for (int a = 2; a < 10;) {
        ctx.channel.send({"SI", num(a), num(0), num(a - 4), num(a)});
        float x = 50;
        ctx.channel.send({"PU", num(x), num(2100 - 60 * a)});
        if (timing_pending == 1) {
            read_stopwatch(ctx);
            st.stopwatch_start = st.stopwatch;
            timing_pending = 0;
        }
        ctx.channel.send({"LB", open});
        char code = 33;
        // The row stays one open label until label_end closes it. Codes run from 33 to 126 and
        // start over; the row with a = 2 holds 113 characters and so wraps.
        for (;;) {
            ctx.channel.send({std::string_view(&code, 1), open});
            x = sgl(static_cast<double>(x) + 6.0 * a);
            if (x > 1400) break;
            code = static_cast<char>(code == 126 ? 33 : code + 1);
        }
        ctx.channel.send({st.label_end});
        ++a;
        if (a == 4) timing_pending = 1;
        // a has already been incremented, so this ends the timing of row 4. With 24 units per
        // character from x = 50, that row passes 1400 after 57 characters, hence the 57 below. A
        // change to the start, the step or the limit changes this count.
        if (a == 5) {
            read_stopwatch(ctx);
            const float t = elapsed(st.stopwatch_start, st.stopwatch);
            const float q = per_time(57.0, t);
            st.result_value = sgl(std::floor(100.0 * q) / 100.0);
        }
    }
    // The figure has waited in result_value since row 4; nothing in the later rows may overwrite
    // it.
    report(ctx, kWritingSpeed);
    draw_cross(ctx);
}

// Times two runs of 100 steps of 15 units each. The first keeps the pen down throughout, the
// second lowers and raises it 50 times, so the difference in time is that of the 100 pen changes.
void pen_lift_time(Context& ctx) {
    ProgramState& st = ctx.st;
    ctx.channel.send({"PU0", zone, num(2012), open});
    read_stopwatch(ctx);
    st.stopwatch_start = st.stopwatch;
    ctx.channel.send({"PR", open});
    for (int i = 0; i < 100; ++i) ctx.channel.send({"PD15,0;"});
    ctx.channel.send({"PU;PA;"});
    read_stopwatch(ctx);
    const float t1 = elapsed(st.stopwatch_start, st.stopwatch);
    ctx.channel.send({"PU0", zone, num(176), open});
    read_stopwatch(ctx);
    const float s2 = st.stopwatch;
    ctx.channel.send({"PR;"});
    for (int i = 0; i < 50; ++i) ctx.channel.send({"PD15,0;PU15,0;"});
    ctx.channel.send({"PU;PA;"});
    read_stopwatch(ctx);
    const float t2 = elapsed(s2, st.stopwatch);
    const float s = sgl(std::floor(100.0 * (static_cast<double>(t2) - t1)) / 100.0);
    // The hundredths pass through a 16-bit whole number; a figure beyond its range is held
    // at the range's end rather than wrapped into nonsense.
    const double hundredths = std::clamp(std::nearbyint(100.0 * s), -32768.0, 32767.0);
    // Seconds over 100 changes, times 1000, equal hundredths over 10: a difference of 5.00 s gives
    // 500 and so 50.0 ms. Rounding matters because a single 4.35 lies just below its decimal value
    // and would otherwise be cut to 434.
    st.result_value = sgl(static_cast<std::int16_t>(hundredths) / 10.0);
    report(ctx, kPenLift);
}

void chord_figure(Context& ctx) {
    ProgramState& st = ctx.st;
    st.cross_x = 750;
    st.cross_y = 850;
    draw_cross(ctx);
    ctx.channel.send({"PU 750 1450 "});
    // Joins 17 points on an ellipse with half-axes 450 and 600, stepping k points at a time. As 17
    // is prime, each k visits every point and returns to the top, where the next k starts. Steps 1
    // to 8 draw each of the 136 possible chords once.
    for (int k = 1; k <= 8; ++k) {
        for (int j = 1; j <= 17; ++j) {
            // Brings the point number into 1 to 17: k = 8, j = 3 gives 24 and so 7.
            int m = k * j;
            while (m > 17) m -= 17;
            const float theta = sgl(2.0 * st.pi_value * m / 17.0);
            ctx.channel.send({"PD", num(sgl(st.cross_x - 450.0 * std::sin(theta))),
                              num(sgl(st.cross_y + 600.0 * std::cos(theta)))});
        }
    }
    draw_cross(ctx);
}

}  // namespace

Entry test_performance(Context& ctx) {
    ProgramState& st = ctx.st;
    if (!prepare_drawing_test(ctx, "1", "Test TRASOSOLINU K318", "12 min 50 s")) {
        return jump(show_main_menu);
    }
    st.label_x = 72;
    st.label_y = 2044;
    ctx.channel.send({"SI3,0,0,3;"});
    plot_header_row(ctx);
    st.cross_x = 50;
    st.cross_y = 50;
    draw_cross(ctx);
    // drawing_speed moves relatively, so its rectangles start wherever this leaves the pen.
    ctx.channel.send({"PA0,0;"});
    drawing_speed(ctx);
    std::int16_t timing_pending = 0;
    writing_speed(ctx, timing_pending);
    pen_lift_time(ctx);
    chord_figure(ctx);
    ctx.channel.send({"SI6,0,0,5;"});
    // The header row and the result labels have moved the label position, so it is set afresh for
    // the title block.
    st.label_x = 1200;
    st.label_y = 280;
    draw_title_block(ctx);
    // Continues the line that draw_title_block left open.
    ctx.channel.send({"PU100,30;SI12,0,3,15;"});
    ctx.channel.send({"LBTEST Trasolinu  A4", st.label_end});
    return jump(finish_test);
}

}  // namespace trs
