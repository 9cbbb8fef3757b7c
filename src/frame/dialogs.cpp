#include "frame/commands.hpp"
#include "frame/entries.hpp"
#include "frame/input.hpp"
#include "frame/menu.hpp"
#include "frame/screen_print.hpp"

namespace trs {
namespace {

// The band's rows become the question; afterwards the band is drawn again and the menu, which
// was not touched, takes the next key.
void begin_dialog(Context& ctx) {
    ctx.screen.set_viewport(3, 5);
    ctx.screen.clear();
    locate(ctx, 4, 10);
}

Entry end_dialog(Context& ctx) {
    show_status_band(ctx);
    return jump(menu_key_loop);
}

}  // namespace

Entry change_drawing_order(Context& ctx) {
    begin_dialog(ctx);
    ask_number(ctx, "NAPIS NOVE PORADI : ", ctx.st.drawing_order);
    return end_dialog(ctx);
}

Entry change_machine_number(Context& ctx) {
    begin_dialog(ctx);
    ask_number(ctx, "NAPIS NOVE CISLO STROJE : ", ctx.st.machine_number);
    return end_dialog(ctx);
}

Entry change_date(Context& ctx) {
    begin_dialog(ctx);
    ask_text(ctx, "NAPIS NOVE DATUM : ", ctx.st.date_text);
    return end_dialog(ctx);
}

Entry show_instructions(Context& ctx) {
    run_command(ctx, "edit.com popis.txt");
    return jump(show_title_and_menu);
}

Entry end_program(Context& ctx) {
    ctx.channel.close();
    ctx.screen.set_full_viewport();
    ctx.screen.clear();
    ctx.exit_status = 0;
    return stop();
}

}  // namespace trs
