// The actions of the Test 6 submenu that support the tuning of the transfer constant.
#pragma once

#include <string>

#include "frame/context.hpp"

namespace trs {

// The fan of 23 narrow rays, timed, with its numbers and labels.
void draw_tuning_sheet(Context& ctx);
// The two help pages, each left with any key.
void show_help_pages(Context& ctx);

// Upper-case hexadecimal without leading zeros; a negative word as its 32-bit two's
// complement in eight digits.
std::string hex_text(std::int16_t value);

// The key's effect on the constant of the change screen.
struct ChangeStep {
    std::int16_t value;
    bool top_hint;     // "vetsi hodnoty - stiskni >PGUP<"
    bool bottom_hint;  // "mensi hodnoty - stiskni >PGDN<"
};
ChangeStep step_constant(std::int16_t value, int scan_code);

}  // namespace trs
