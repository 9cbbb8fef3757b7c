/*
 * Turns the selected menu line into the entry point that the entry loop runs next, through a table
 * indexed by line number.
 */
#include "frame/entries.hpp"
#include "tests/tests.hpp"

namespace trs {

Entry dispatch_menu_line(Context& ctx) {
    static constexpr EntryFn kTable[16] = {
        menu_key_loop,          // 0: never selected
        test_performance,       // 1
        test_sample_drawing,    // 2
        test_columbia,          // 3
        test_shuttle,           // 4
        menu_key_loop,          // 5: blank line
        test_movements,         // 6
        test_transfer_speed,    // 7
        show_instructions,      // 8
        menu_key_loop,          // 9: blank line
        change_drawing_order,   // 10
        change_machine_number,  // 11
        change_date,            // 12
        end_program,            // 13: blank line
        end_program,            // 14: blank line
        end_program,            // 15
    };
    const int sel = ctx.st.menu_selection;
    // The range check keeps the index inside the table: selection 7 jumps to test_transfer_speed,
    // while 0 or 16 goes back to the key loop.
    return jump(sel >= 1 && sel <= 15 ? kTable[sel] : menu_key_loop);
}

}  // namespace trs
