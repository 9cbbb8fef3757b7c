/*
 * Carries a drawing test from its preparation screen to the return to the main menu. A test first
 * calls prepare_drawing_test, which stores its texts in the program state, waits for a key and
 * initialises the plotter. It then brackets timed output with read_stopwatch, turns the readings
 * into figures through elapsed and per_time, and leaves through finish_test.
 */
#include "plotter/test_frame.hpp"

#include <cmath>

#include "frame/commands.hpp"
#include "frame/entries.hpp"
#include "frame/keyboard.hpp"
#include "frame/menu.hpp"
#include "frame/screen_print.hpp"

namespace trs {

void show_preparation_screen(Context& ctx) {
    show_status_band(ctx);
    ctx.screen.clear();
    locate(ctx, 9, 20);
    print(ctx, {"Bude se kreslit :  ", ctx.st.test_name});
    locate(ctx, 13, 23);
    print(ctx, {"Doba kresby  :  ", ctx.st.drawing_time_text});
    show_prompt_lines(ctx);
}

void show_prompt_lines(Context& ctx) {
    write_at(ctx, 16, 17, "PRIPRAV TRASOLIN A STISKNI LIBOVOLNOU KLAVESU !", true);
    write_at(ctx, 17, 17, "( Stisknes-li >ESC<, vratis se k uvodnimu menu )", true);
}

void init_plotter_area(Context& ctx) {
    ctx.screen.set_viewport(16, 24);
    ctx.screen.clear();
    refresh(ctx);  // the cleared area shows before the plotter starts to take its time
    ctx.channel.send({"IN;"});
}

void play_start_tune(Context& ctx) {
    if (ctx.st.sound_card_present != 0) run_command(ctx, "vplay trsstart.voc /Q");
    ctx.os.speaker.play("T170O3AAFGL2AL4BGL2A");
}

void play_end_tune(Context& ctx) {
    ctx.os.speaker.play("MBL4O2EAGABO3CO2BO3CDE.P3L5GGL4E..AGAGE.EDCDCO2A...");
    if (ctx.st.sound_card_present != 0) run_command(ctx, "vplay trsend.voc /Q");
}

// Leaves the reading in st.stopwatch, which the next call overwrites, so a caller saves the start
// reading first. Halves round up to the millisecond: 12.3456 becomes 12.346.
void read_stopwatch(Context& ctx) {
    ctx.os.speaker.beep();
    const auto t = static_cast<float>(ctx.os.clock.seconds_since_midnight());
    ctx.st.stopwatch = static_cast<float>(std::floor(1000.0 * t + 0.5) / 1000.0);
}

bool prepare_drawing_test(Context& ctx, const char* label, const char* name,
                          const char* drawing_time) {
    ctx.st.test_label = label;
    ctx.st.test_name = name;
    ctx.st.drawing_time_text = drawing_time;
    show_preparation_screen(ctx);
    wait_for_key(ctx);
    if (static_cast<unsigned char>(ctx.st.key_text[0]) == 27) {
        ctx.st.test_label = " ";
        return false;
    }
    play_start_tune(ctx);
    init_plotter_area(ctx);
    return true;
}

float elapsed(float start, float end) {
    double t = static_cast<double>(end) - static_cast<double>(start);
    // From 86390 to 20 the difference is -86370, which becomes 30 s.
    if (t < 0.0) t += 86400.0;
    return static_cast<float>(t);
}

float per_time(double numerator, float time) {
    // The negated comparison also sends a NaN time to 0, which `time <= 0.0f` would let through.
    if (!(time > 0.0f)) return 0.0f;
    return static_cast<float>(numerator / static_cast<double>(time));
}

// The drawing number advances only here, so a test abandoned with Esc on the preparation screen
// does not use one up.
Entry finish_test(Context& ctx) {
    ctx.st.test_label = " ";
    ctx.st.drawing_order = static_cast<std::int16_t>(ctx.st.drawing_order + 1);
    ctx.channel.send({"PU 760 2400 "});
    play_end_tune(ctx);
    return jump(show_main_menu);
}

}  // namespace trs
