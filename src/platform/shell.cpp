/*
 * Finds a command line by exact match and runs its action; adding the same line again replaces the
 * earlier action.
 */
#include "platform/shell.hpp"

namespace trs {

void TableShell::add(std::string command_line, Action action) {
    table_.insert_or_assign(std::move(command_line), std::move(action));
}

void TableShell::run(std::string_view command_line) {
    if (auto it = table_.find(command_line); it != table_.end()) {
        it->second();
    } else {
        message_("Bad command or file name");
    }
}

}  // namespace trs
