#include "frame/commands.hpp"

#include "frame/program_error.hpp"
#include "platform/errors.hpp"

namespace trs {

void run_command(Context& ctx, std::string_view command_line, std::source_location where) {
    // The screen must be current before an outside program takes the terminal over.
    ctx.os.terminal.show(ctx.screen);
    ctx.os.speaker.silence();
    try {
        ctx.os.shell.run(command_line);
    } catch (const PlatformError& e) {
        throw ProgramError(e.what(), where);
    }
}

}  // namespace trs
