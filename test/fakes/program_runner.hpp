// Runs entry points on a fake world the way the program's own loop does.
#pragma once

#include "fakes.hpp"
#include "frame/context.hpp"

namespace trs::fake {

// Runs from `first` until the program ends (returns true) or waits for a key the script does
// not have (returns false).
inline bool run_entries(Context& ctx, EntryFn first) {
    try {
        for (Entry e{first}; e.fn != nullptr;) e = e.fn(ctx);
        return true;
    } catch (const ScriptExhausted&) {
        return false;
    }
}

}  // namespace trs::fake
