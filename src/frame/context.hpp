// The program context every entry point and subroutine works on.
#pragma once

#include <memory>

#include "frame/program_state.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"
#include "platform/screen.hpp"
#include "plotter/channel.hpp"

namespace trs {

struct Context {
    Context(Platform& platform, ScreenModel& screen_model) : os(platform), screen(screen_model) {}

    ProgramState st;
    Platform& os;
    ScreenModel& screen;
    PlotterChannel channel;
    // The driver file channel, open only inside Test 6.
    std::unique_ptr<RecordFile> driver_file;
    int exit_status = 0;
};

// Entry points jump: each returns the next entry point, and a small loop runs them, so no
// jump ever grows the stack. A null entry ends the program.
struct Entry;
using EntryFn = Entry (*)(Context&);
struct Entry {
    EntryFn fn = nullptr;
};

inline constexpr Entry jump(EntryFn fn) {
    return Entry{fn};
}
inline constexpr Entry stop() {
    return Entry{nullptr};
}

}  // namespace trs
