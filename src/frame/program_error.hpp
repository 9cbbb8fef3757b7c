// An error the program does not handle: it stops with the standard error message.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace trs {

class ProgramError : public std::runtime_error {
  public:
    ProgramError(const std::string& message, std::source_location where)
        : std::runtime_error(message), where_(where) {}

    // The failing statement's place in the source, "channel.cpp:57": stable across builds of
    // the same source and easy to search for.
    std::string address() const;

  private:
    std::source_location where_;
};

// Ctrl+C at a question: "*Break*" and the end of the program.
struct BreakRequest {};

}  // namespace trs
