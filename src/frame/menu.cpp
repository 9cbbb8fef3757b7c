/*
 * Draws the status band and the main menu, and moves the highlight until Enter picks a line.
 * menu_key_loop saves the old selection, changes menu_selection by a line or a group, and
 * highlight_menu_line then corrects the new value and repaints both lines. The band and the work
 * area are separate viewports, so a dialog can redraw the band without touching the menu.
 */
#include "frame/menu.hpp"

#include "frame/entries.hpp"
#include "frame/keyboard.hpp"
#include "frame/screen_print.hpp"

namespace trs {
namespace {

constexpr int kDateWidth = kScreenCols - 8;  // columns 9 to 80 of row 4

std::string_view item(const Context& ctx, int line) {
    return ctx.st.menu_items[static_cast<std::size_t>(line)];
}

}  // namespace

void set_normal_colors(Context& ctx) {
    ctx.screen.set_colors(7, 8);
}
void set_highlight_colors(Context& ctx) {
    ctx.screen.set_colors(7, 5);
}

void show_status_band(Context& ctx) {
    ctx.screen.set_viewport(3, 5);
    ctx.screen.clear();
    locate(ctx, 4, 1);
    // A date longer than the row would run into row 5 and scroll the band; it is cut at
    // column 80 instead.
    print(ctx, {"Datum : ", std::string_view(ctx.st.date_text).substr(0, kDateWidth), open});
    locate(ctx, 4, 23);
    print(ctx, {"Cislo stroje : ", integer(ctx.st.machine_number), open});
    locate(ctx, 4, 47);
    print(ctx, {"Poradi vykresu :", integer(ctx.st.drawing_order), open});
    locate(ctx, 4, 72);
    print(ctx, {"Test ", ctx.st.test_label});
    ctx.screen.set_viewport(6, 24);
}

void highlight_menu_line(Context& ctx) {
    auto& sel = ctx.st.menu_selection;
    if (sel < 1) sel = 15;
    if (sel > 15) sel = 1;
    if (sel == 5 && ctx.st.key_code == 80) sel = 6;
    if (sel == 5 && ctx.st.key_code == 72) sel = 4;
    if (sel == 9 && ctx.st.key_code == 80) sel = 10;
    if (sel == 9 && ctx.st.key_code == 72) sel = 8;
    if (sel == 13) sel = 15;
    if (sel == 14) sel = 12;

    // Menu line n stands on screen row n + 5. The previous line is repainted first, so that the
    // highlight survives when both are the same line.
    const int prev = ctx.st.previous_selection;
    locate(ctx, prev + 5, 20, true);
    set_normal_colors(ctx);
    write_text(ctx, item(ctx, prev), true);
    write_at(ctx, prev + 5, 17, " ", true, true);
    write_at(ctx, sel + 5, 17, ">", true, true);
    locate(ctx, sel + 5, 20, true);
    set_highlight_colors(ctx);
    write_text(ctx, item(ctx, sel), true);
    set_normal_colors(ctx);
}

void jump_group_down(Context& ctx) {
    auto& sel = ctx.st.menu_selection;
    if (sel < 5) {
        sel = 6;
    } else if (sel < 9) {
        sel = 10;
    } else if (sel < 13) {
        sel = 15;
    }
}

void jump_group_up(Context& ctx) {
    auto& sel = ctx.st.menu_selection;
    if (sel > 14) {
        sel = 12;
    } else if (sel > 9) {
        sel = 8;
    } else if (sel > 5) {
        sel = 4;
    }
}

Entry show_main_menu(Context& ctx) {
    show_status_band(ctx);
    ctx.screen.clear();
    ctx.st.previous_selection = 1;
    for (int line : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 15}) {
        write_at(ctx, line + 5, 20, item(ctx, line), false, true);
    }
    write_at(ctx, 24, 5, item(ctx, 16), false, true);
    write_at(ctx, 24, 56, item(ctx, 17), false, true);
    highlight_menu_line(ctx);
    return jump(menu_key_loop);
}

Entry menu_key_loop(Context& ctx) {
    for (;;) {
        wait_for_key(ctx);
        const std::string& key = ctx.st.key_text;
        if (static_cast<unsigned char>(key[0]) == 13) return jump(dispatch_menu_line);
        // Only two-byte keys carry a code in key[1]; plain characters are ignored.
        if (key.size() == 1) continue;
        ctx.st.key_code = static_cast<float>(static_cast<unsigned char>(key[1]));
        ctx.st.previous_selection = ctx.st.menu_selection;
        if (ctx.st.key_code == 72) {
            ctx.st.menu_selection = static_cast<std::int16_t>(ctx.st.menu_selection - 1);
            highlight_menu_line(ctx);
        }
        if (ctx.st.key_code == 80) {
            ctx.st.menu_selection = static_cast<std::int16_t>(ctx.st.menu_selection + 1);
            highlight_menu_line(ctx);
        }
        if (ctx.st.key_code == 81) {
            jump_group_down(ctx);
            highlight_menu_line(ctx);
        }
        if (ctx.st.key_code == 73) {
            jump_group_up(ctx);
            highlight_menu_line(ctx);
        }
    }
}

}  // namespace trs
