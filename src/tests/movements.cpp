// Test 5: the movement functions, each running until any key is pressed.
#include "frame/entries.hpp"
#include "frame/keyboard.hpp"
#include "frame/screen_print.hpp"
#include "tests/submenu.hpp"
#include "tests/tests.hpp"

namespace trs {
namespace {

// Sends one complete command line per pass and looks at the keyboard once after it; the key
// that stops the function is consumed.
template <class Pass>
void run_until_key(Context& ctx, Pass pass) {
    do {
        pass();
        poll_key(ctx);
    } while (ctx.st.key_pressed == 0);
}

void draw_movement_submenu(Context& ctx) {
    ctx.screen.set_viewport(8, 24);
    ctx.screen.clear();
    ctx.st.previous_selection = 1;
    write_submenu_lines(ctx);
    show_submenu_highlight(ctx);
}

}  // namespace

Entry test_movements(Context& ctx) {
    ProgramState& st = ctx.st;
    if (!show_test_start(ctx, "5", "Pohybove funkce TRASOLINu", 28)) return jump(show_main_menu);
    play_random_tones(ctx);
    ctx.channel.send({"IN;"});
    set_submenu_items(ctx, {"", "POHYB PISATKA", "POHYB PAPIRU", "SKLOPENI PISATKA", "", "KONEC"});
    for (;;) {
        draw_movement_submenu(ctx);
        submenu_key_loop(ctx);
        if (st.submenu_selection >= 4) break;  // line 4 is never chosen; its entry exits too
        ctx.screen.clear();
        write_at(ctx, 10, 32, st.submenu_items[static_cast<std::size_t>(st.submenu_selection)],
                 true);
        write_at(ctx, 18, 14, "DANOU FUNKCI LZE ZRUSIT STISKEM LIBOVOLNE KLAVESY !", true);
        refresh(ctx);
        switch (st.submenu_selection) {
            case 1:
                run_until_key(ctx, [&] { ctx.channel.send({"PA0,1700,1520,1700;"}); });
                break;
            case 2:
                run_until_key(ctx, [&] { ctx.channel.send({"PA0,0,0,2066"}); });
                break;
            default:
                ctx.channel.send({"PA760,1700;"});
                run_until_key(ctx, [&] { ctx.channel.send({"PD;PU;"}); });
                break;
        }
        ctx.channel.send({"BP;"});
    }
    st.test_label.assign(1, ' ');  // one blank (not from a literal: GCC 12 warns falsely there)
    play_random_tones(ctx);
    ctx.channel.send({"PU 760 2400 "});
    return jump(show_main_menu);
}

}  // namespace trs
