// The program's entry points. Each returns the entry point it jumps to.
#pragma once

#include "frame/context.hpp"

namespace trs {

Entry start_up(Context& ctx);
Entry show_title_and_menu(Context& ctx);
Entry show_main_menu(Context& ctx);
Entry menu_key_loop(Context& ctx);
Entry dispatch_menu_line(Context& ctx);
Entry change_drawing_order(Context& ctx);
Entry change_machine_number(Context& ctx);
Entry change_date(Context& ctx);
Entry show_instructions(Context& ctx);
Entry end_program(Context& ctx);

}  // namespace trs
