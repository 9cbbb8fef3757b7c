// The frame every drawing test runs in: preparation screen, tunes, stopwatch, end of test.
#pragma once

#include "frame/context.hpp"

namespace trs {

void show_preparation_screen(Context& ctx);
void show_prompt_lines(Context& ctx);
void init_plotter_area(Context& ctx);
void play_start_tune(Context& ctx);
void play_end_tune(Context& ctx);
void read_stopwatch(Context& ctx);

// The preparation screen and its key: false when the operator pressed Esc, in which case the
// test label is blank again and the caller goes back to the main menu.
bool prepare_drawing_test(Context& ctx, const char* label, const char* name,
                          const char* drawing_time);

// The stretch from `start` to `end`, two stopwatch readings in seconds since midnight. A
// stretch that passes midnight gets the day's 86 400 s back instead of coming out negative.
float elapsed(float start, float end);

// `numerator / time`, or 0 for a time of zero or below, which never divides.
float per_time(double numerator, float time);

Entry finish_test(Context& ctx);

}  // namespace trs
