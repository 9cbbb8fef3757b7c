#include "frame/keyboard.hpp"

namespace trs {

void poll_key(Context& ctx) {
    ctx.os.terminal.show(ctx.screen);
    ctx.st.key_text = ctx.os.terminal.poll_key();
    ctx.st.key_pressed = ctx.st.key_text.empty() ? 0 : 1;
}

void wait_for_key(Context& ctx) {
    for (;;) {
        poll_key(ctx);
        if (ctx.st.key_pressed == 1) return;
        ctx.os.terminal.wait_for_input(-1);
    }
}

}  // namespace trs
