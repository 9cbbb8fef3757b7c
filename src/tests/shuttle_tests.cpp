// Tests 3 and 4: the prepared shuttle drawings, copied to the plotter by the interpreter.
#include "frame/commands.hpp"
#include "frame/entries.hpp"
#include "plotter/figures.hpp"
#include "plotter/test_frame.hpp"
#include "tests/sheet_head.hpp"
#include "tests/tests.hpp"

namespace trs {

// The head goes out before the copied drawing and the title block after it, placed through label_x
// and label_y, so the order of these calls is the order on the plotter.
Entry test_columbia(Context& ctx) {
    if (!prepare_drawing_test(ctx, "3", "Kresba raketoplanu KOLUMBIE", "8 min 10 s")) {
        return jump(show_main_menu);
    }
    begin_framed_sheet(ctx);
    run_command(ctx, "copy columb74.trs trs");
    ctx.channel.send({"SI6,0,0,5;"});
    ctx.st.label_x = 1120;
    ctx.st.label_y = 168;
    draw_title_block(ctx);
    return jump(finish_test);
}

// Unlike Test 3, this one sends no sheet head or title block around the copied file.
Entry test_shuttle(Context& ctx) {
    if (!prepare_drawing_test(ctx, "4", "Kresba raketoplanu SHUTTLE", "14 min 10 s")) {
        return jump(show_main_menu);
    }
    run_command(ctx, "copy shuttle1.trs trs");
    return jump(finish_test);
}

}  // namespace trs
