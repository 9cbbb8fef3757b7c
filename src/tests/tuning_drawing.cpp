// The test drawing of the tuning procedure: a fan of 23 narrow rays whose outlines turn jagged
// when the driver sends faster than the plotter can follow.
#include <cmath>

#include "frame/screen_print.hpp"
#include "plotter/test_frame.hpp"
#include "tests/tuning.hpp"

namespace trs {
namespace {

float sgl(double v) {
    return static_cast<float>(v);
}

// Runs `ray` for each ray angle: from 0 in steps of pi/45 while the angle is at most pi/2,
// all in single precision, which gives 23 rays from 0 to 88 degrees.
template <class Ray>
void for_each_ray(Context& ctx, Ray ray) {
    const float pi = ctx.st.pi_value;
    const float end = sgl(pi / 2.0);
    const float step = sgl(pi / 45.0);
    for (ctx.st.ray_angle = 0; ctx.st.ray_angle <= end;
         ctx.st.ray_angle = sgl(static_cast<double>(ctx.st.ray_angle) + step)) {
        ray(static_cast<double>(ctx.st.ray_angle));
    }
}

}  // namespace

void draw_tuning_sheet(Context& ctx) {
    ProgramState& st = ctx.st;
    const double pi = st.pi_value;
    ctx.channel.send({"IN PA 0 0;"});
    read_stopwatch(ctx);
    st.stopwatch_start = st.stopwatch;
    for_each_ray(ctx, [&](double a) {
        const float x1 = sgl(std::cos(a) * 1510), y1 = sgl(std::sin(a) * 1510);
        const float x2 = sgl(std::cos(pi / 90 + a) * 1510), y2 = sgl(std::sin(pi / 90 + a) * 1510);
        ctx.channel.send({"PD ", num(x1), num(y1), num(x2), num(y2), "0 0;"});
    });
    read_stopwatch(ctx);
    st.stopwatch = elapsed(st.stopwatch_start, st.stopwatch);
    st.result_value = per_time(863.87f, st.stopwatch);
    st.result_value = sgl(std::floor(100.0 * st.result_value + 0.5) / 100.0);
    locate(ctx, 18, 26);
    print(ctx, {"Rychlost kresby =", num(st.result_value), "cm/s"});
    refresh(ctx);
    st.ray_number = 0;
    for_each_ray(ctx, [&](double a) {
        const float x = sgl(std::cos(pi / 180 + a) * 1512), y = sgl(std::sin(pi / 180 + a) * 1512);
        ctx.channel.send({"PU", num(x), zone, num(y), "SI 3 0 0 4"});
        ctx.channel.send({"LB", integer(st.ray_number)});
        st.ray_number = static_cast<std::int16_t>(st.ray_number + 1);
    });
    ctx.channel.send({"SA SI 6 0 1 7;"});
    ctx.channel.send({"PU 0 1920 LBObsah adresy 0109 = ", integer(st.stored_constant), "dec", zone,
                      st.stored_hex, " hex"});
    ctx.channel.send({"PU 0 1760 LB", "Rychlost kresby = ", num(st.result_value), "cm/s"});
    ctx.channel.send({"PU 760 2400; "});
}

}  // namespace trs
