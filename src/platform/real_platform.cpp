/*
 * Assembles the concrete parts of the platform and completes the shell's table: make_outside_shell
 * enters its own lines, and the constructor body adds the tunes and the restart. Those actions
 * capture `this`, so the object must stay where it was built.
 */
#include "platform/real_platform.hpp"

#include <curses.h>

#include "platform/outside_programs.hpp"
#include "platform/restart.hpp"
#include "platform/vplay.hpp"

namespace trs {

RealPlatform::RealPlatform(ScreenModel& screen, std::vector<std::string> argv)
    : argv_(std::move(argv)),
      speaker_(
          make_pc_speaker(environment_.get("TRSTEST_AUDIO") == std::optional<std::string>("off"),
                          [] { ::beep(); })),
      devices_(environment_),
      shell_(make_outside_shell(OutsideWorld{screen, terminal_, environment_})),
      platform_{terminal_, devices_, shell_, clock_, environment_, rng_, *speaker_, files_} {
    auto message = [&screen](std::string_view m) { write_interpreter_message(screen, m); };
    // The sound-card player plays through the speaker's own output.
    shell_.add("vplay trsstart.voc /Q",
               [this, message] { vplay(*speaker_, "trsstart.voc", message); });
    shell_.add("vplay trsend.voc /Q", [this, message] { vplay(*speaker_, "trsend.voc", message); });
    // `screen` is captured by reference and must outlive the shell.
    shell_.add("coldboot.exe", [this, &screen] { restart_program(argv_, terminal_, screen); });
}

}  // namespace trs
