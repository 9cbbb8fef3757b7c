/*
 * Sends the header row, then a 1450 by 2150 frame with its title and two rules, leaving SA on and
 * the pen down.
 */
#include "tests/sheet_head.hpp"

#include "plotter/figures.hpp"

namespace trs {

void begin_framed_sheet(Context& ctx) {
    ctx.st.label_x = 72;
    ctx.st.label_y = 2044;
    ctx.channel.send({"SI3,0,0,3;"});
    plot_header_row(ctx);
    ctx.channel.send({"PA 0 0  ER 1450 2150"});
    ctx.channel.send({"PA 460 2090  SA  SI 6 0 0 6  LBTRASOLIN KOVERA"});
    ctx.channel.send({"PA 0 2080  PD 1450 2080 PU"});
    ctx.channel.send({"PA1428,2028;PD24,2028;"});
}

}  // namespace trs
