#pragma once

#include "frame/context.hpp"

namespace trs {

// Shows the screen, then takes the next key out of the buffer into `key_text` and
// `key_pressed`; never waits.
void poll_key(Context& ctx);

// Polls until a key comes, resting on the terminal between polls.
void wait_for_key(Context& ctx);

}  // namespace trs
