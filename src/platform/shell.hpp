// The command interpreter: runs one of the program's fixed command lines and waits for it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace trs {

class Shell {
public:
    virtual ~Shell() = default;
    // Runs the command line and returns when it has ended. Its outcome is never examined; its
    // messages appear on the screen. Throws PlatformError ("Out of memory", "Illegal function
    // call") when no process can be started at all.
    virtual void run(std::string_view command_line) = 0;
};

// A shell built from a table: each fixed command line maps to its action; a line that is
// not in the table gets the interpreter's "Bad command or file name".
class TableShell : public Shell {
public:
    using Action = std::function<void()>;
    using Message = std::function<void(std::string_view)>;

    explicit TableShell(Message message) : message_(std::move(message)) {}

    void add(std::string command_line, Action action);
    void run(std::string_view command_line) override;

private:
    Message message_;
    std::map<std::string, Action, std::less<>> table_;
};

}  // namespace trs
