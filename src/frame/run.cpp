/*
 * Runs the entry points one after another until one returns a null entry, and turns each way of
 * ending into a RunResult.
 */
#include "frame/run.hpp"

#include "frame/context.hpp"
#include "frame/entries.hpp"
#include "frame/keyboard.hpp"
#include "frame/program_error.hpp"
#include "platform/errors.hpp"

namespace trs {

std::string standard_error_line(const std::string& message, const std::string& address) {
    return message + " in module TRSTEST  at address " + address;
}

RunResult run_program(Platform& os, ScreenModel& screen) {
    Context ctx(os, screen);
    RunResult result;
    try {
        // The inner block is nested so that a SignalExit raised while a handler below waits for a
        // key is still caught.
        try {
            for (Entry e{start_up}; e.fn != nullptr;) e = e.fn(ctx);
            result.exit_status = ctx.exit_status;
        } catch (const ProgramError& err) {
            const std::string line = standard_error_line(err.what(), err.address());
            screen.write(line);
            screen.new_line();
            screen.write("Hit any key to return to system");
            // Drops keys typed before the error, which would otherwise dismiss the message at
            // once.
            os.terminal.flush_input();
            wait_for_key(ctx);
            result = {1, true, line + "\nHit any key to return to system\n"};
        } catch (const BreakRequest&) {
            os.terminal.flush_input();
            screen.write("*Break*");
            os.terminal.show(screen);
            result = {130, true, {}};
        }
    } catch (const SignalExit& sig) {
        // Follows the shell convention for death by signal: signal 15 gives status 143.
        result = {128 + sig.signo, false, {}};
    }
    return result;
}

}  // namespace trs
