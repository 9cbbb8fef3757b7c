#pragma once

#include "frame/context.hpp"

namespace trs {

// The header row at (72, 2044) and the framed sheet head under it, as Tests 2 and 3 begin.
void begin_framed_sheet(Context& ctx);

}  // namespace trs
