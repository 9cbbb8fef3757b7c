/*
 * Runs a submenu with the cursor keys and supplies the opening screen and tone burst of the tests
 * that use it. The texts in submenu_items have to be set before the lines are drawn.
 * submenu_key_loop changes submenu_selection and keeps the old line in previous_selection, and
 * show_submenu_highlight repaints just those two rows.
 */
#include "tests/submenu.hpp"

#include <cmath>

#include "frame/keyboard.hpp"
#include "frame/menu.hpp"
#include "frame/screen_print.hpp"
#include "plotter/test_frame.hpp"

namespace trs {
namespace {

int row_of(int line) {
    return 2 * line + 6;
}

// The interpreter's conversion to a whole number: to the nearest, halves to even.
int to_whole(double v) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even, so
    // 40.5 gives 40.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

void play_random_tones(Context& ctx) {
    RandomSource& rnd = ctx.os.rng;
    for (int counter = 1; counter <= 7; ++counter) {
        // Each draw from the generator has its own statement, which fixes the order: pitch, then
        // length, twice a round.
        const int f1 = to_whole(rnd.next() * 700.0 + 40.0);
        const auto d1 = static_cast<float>(rnd.next() * 7.0);
        ctx.os.speaker.tone(f1, d1);
        const int f2 = to_whole(rnd.next() * 5000.0 + 40.0);
        const auto d2 = static_cast<float>(rnd.next() * 4.0);
        ctx.os.speaker.tone(f2, d2);
    }
}

void set_submenu_items(Context& ctx, const std::array<std::string_view, 6>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) ctx.st.submenu_items[i] = std::string(texts[i]);
}

// Wraps the selection around, 0 to 5 and 6 to 1. The old row is restored before the new one is
// marked, so when both are the same line it still ends up highlighted.
void show_submenu_highlight(Context& ctx) {
    ProgramState& st = ctx.st;
    if (st.submenu_selection < 1) st.submenu_selection = 5;
    if (st.submenu_selection > 5) st.submenu_selection = 1;
    const int prev = st.previous_selection;
    const int sel = st.submenu_selection;
    locate(ctx, row_of(prev), 32, true);
    set_normal_colors(ctx);
    write_text(ctx, st.submenu_items[static_cast<std::size_t>(prev)], true);
    write_at(ctx, row_of(prev), 29, " ", true);
    write_at(ctx, row_of(sel), 29, ">", true);
    locate(ctx, row_of(sel), 32);
    set_highlight_colors(ctx);
    write_text(ctx, st.submenu_items[static_cast<std::size_t>(sel)], true);
    set_normal_colors(ctx);
}

void write_submenu_lines(Context& ctx) {
    for (int line : {1, 2, 3, 5}) {
        write_at(ctx, row_of(line), 32, ctx.st.submenu_items[static_cast<std::size_t>(line)], true,
                 true);
    }
}

void submenu_key_loop(Context& ctx) {
    ProgramState& st = ctx.st;
    for (;;) {
        wait_for_key(ctx);
        if (static_cast<unsigned char>(st.key_text[0]) == 13) return;
        // A single character is an ordinary key and is ignored; cursor keys arrive as two
        // characters, with the scan code in the second.
        if (st.key_text.size() == 1) continue;
        st.key_code = static_cast<float>(static_cast<unsigned char>(st.key_text[1]));
        // Saved before the change, because the highlight routine needs the row it must restore.
        st.previous_selection = st.submenu_selection;
        if (st.key_code == 72) {
            st.submenu_selection = static_cast<std::int16_t>(st.submenu_selection - 1);
            if (st.submenu_selection == 4) st.submenu_selection = 3;
            show_submenu_highlight(ctx);
        }
        if (st.key_code == 80) {
            st.submenu_selection = static_cast<std::int16_t>(st.submenu_selection + 1);
            if (st.submenu_selection == 4) st.submenu_selection = 5;
            show_submenu_highlight(ctx);
        }
    }
}

bool show_test_start(Context& ctx, const char* label, const char* name, int name_col) {
    ProgramState& st = ctx.st;
    st.test_label = label;
    st.submenu_selection = 1;
    show_status_band(ctx);
    ctx.screen.clear();
    st.test_name = name;
    write_at(ctx, 9, name_col, st.test_name, true);
    show_prompt_lines(ctx);
    wait_for_key(ctx);
    if (static_cast<unsigned char>(st.key_text[0]) == 27) {
        st.test_label = " ";
        return false;
    }
    return true;
}

}  // namespace trs
