// Test 2: the sample sheet with the whirl of hexagons and the emblem.
#include <cmath>

#include "frame/entries.hpp"
#include "plotter/figures.hpp"
#include "plotter/test_frame.hpp"
#include "tests/sheet_head.hpp"
#include "tests/tests.hpp"

namespace trs {
namespace {

// Narrows a value computed in double to single precision, so that stored coordinates and angles
// carry float rounding from step to step.
float sgl(double v) {
    return static_cast<float>(v);
}

// Shared by the two drawings: draw_whirl turns theta and shrinks r but leaves cx and cy alone, and
// draw_emblem then starts from that same centre.
struct Whirl {
    float cx = 750, cy = 670;
    float theta = 0, r = 450;
    float vx = 0, vy = 0;

    // The 0.49 is added and nothing is rounded to a whole unit: the fractions are sent.
    void hexagon_vertex() {
        vx = sgl(cx + r * std::cos(theta) + 0.49f);
        vy = sgl(cy + r * std::sin(theta) + 0.49f);
    }
};

// Draws 31 nested hexagons, each turned by pi/60 (3 degrees) from the last and scaled by 0.971, so
// r goes from 450 to about 186 for the last one.
void draw_whirl(Context& ctx, Whirl& w) {
    const float pi = ctx.st.pi_value;
    const float theta0 = sgl(-static_cast<double>(pi) / 6.0);
    for (int k = 0; k <= 30; ++k) {
        w.theta = sgl(k * static_cast<double>(pi) / 60.0 + theta0);
        w.hexagon_vertex();
        ctx.channel.send({"PA ", num(w.vx), num(w.vy)});
        // Five turns of 60 degrees give five edges; the first corner is kept so that the sixth
        // edge ends exactly on it, without the rounding of another turn.
        const float fx = w.vx, fy = w.vy;
        for (int j = 1; j <= 5; ++j) {
            w.theta = sgl(static_cast<double>(pi) / 3.0 + w.theta);
            w.hexagon_vertex();
            ctx.channel.send({"PD ", num(w.vx), num(w.vy)});
        }
        // PA does not lift the pen, so after the PD lines this move draws the closing edge.
        ctx.channel.send({"PA ", num(fx), num(fy)});
        w.r = sgl(static_cast<double>(w.r) * 0.971f);
    }
}

void draw_emblem(Context& ctx, Whirl& w) {
    auto& ch = ctx.channel;
    float& cx = w.cx;
    float& cy = w.cy;
    auto at = [](float base, double offset) { return num(sgl(base + offset)); };
    ch.send({"PA ", num(cx), num(cy), " CI 112"});
    ch.send({"PA ", num(cx), at(cy, 112)});
    // About 79.2, which puts the points (cx - d, cy - d) and (cx + d, cy - d) on the circle of
    // radius 112.
    const float d = sgl(112.0 / std::sqrt(2.0));
    ch.send({"PD ", at(cx, -d), at(cy, -d), num(cx), num(cy)});
    ch.send({"PA ", at(cx, d), at(cy, -d), num(cx), at(cy, 112)});
    // cy refers into w, so the centre kept there moves down too, from 670 to 614, and the shapes
    // below are placed around it.
    cy = sgl(cy - 56.0);
    ch.send({"PU ", num(cx), num(cy), " CI 29"});
    // b = 1 outlines a bar from 4 to 14 units above the centre, b = -1 its mirror image below.
    for (int b = 1; b >= -1; b -= 2) {
        ch.send({"PU ", at(cx, -19), at(cy, 14 * b)});
        // x offset +19 for points 1 and 2, -19 for 3 to 5; y offset 4b for 2 and 3, 14b
        // otherwise; point 5 repeats point 4.
        constexpr int dx[5] = {19, 19, -19, -19, -19};
        constexpr int dy[5] = {14, 4, 4, 14, 14};
        for (int j = 0; j < 5; ++j) ch.send({"PD ", at(cx, dx[j]), at(cy, dy[j] * b)});
    }
}

}  // namespace

Entry test_sample_drawing(Context& ctx) {
    ProgramState& st = ctx.st;
    if (!prepare_drawing_test(ctx, "2", "Zkusebni kresba - znak KOVERY", "4 min 40 s")) {
        return jump(show_main_menu);
    }
    begin_framed_sheet(ctx);
    ctx.channel.send({"SI 14 0 0 14"});
    // The sheet head has switched SA on, so each { puts an acute on the letter after it.
    ctx.channel.send({"PU 420 1750  LBUK{AZKOV{Y"});
    ctx.channel.send({"PU 450 1500  LBPROGRAM"});
    Whirl w;
    draw_whirl(ctx, w);
    ctx.channel.send({"PU 360 911   SI 7 4 0 7    LBTRASOLIN"});
    ctx.channel.send({"PA 832 1085  SI 14 -8 0 7  LB0318"});
    ctx.channel.send({"PA 462 298   SI 7 -4 4 7   LBKOVERA"});
    ctx.channel.send({"PA 811 166   SI 7 4 -4 7   LBVELNO"});
    draw_emblem(ctx, w);
    ctx.channel.send({"SI6,0,0,5;"});
    st.label_x = 1120;
    st.label_y = 168;
    draw_title_block(ctx);
    return jump(finish_test);
}

}  // namespace trs
