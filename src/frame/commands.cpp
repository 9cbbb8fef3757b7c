#include "frame/commands.hpp"

#include "frame/program_error.hpp"
#include "platform/errors.hpp"
#include "plotter/copy_command.hpp"

namespace trs {

void run_command(Context& ctx, std::string_view command_line, std::source_location where) {
    // The screen must be current before an outside program takes the terminal over.
    ctx.os.terminal.show(ctx.screen);
    ctx.os.speaker.silence();
    // The copy to the plotter is the interpreter's own command: it goes through the channel
    // that stays open meanwhile, after everything the program sent before.
    if (run_copy_command(ctx, command_line, where)) return;
    try {
        ctx.os.shell.run(command_line);
    } catch (const PlatformError& e) {
        throw ProgramError(e.what(), where);
    }
}

}  // namespace trs
