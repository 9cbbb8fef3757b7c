// The ways out of the program that cut across every layer.
#pragma once

#include <stdexcept>
#include <string>

namespace trs {

// An operating-system failure that the program does not handle itself. `what()` is one of the
// interpreter's fixed messages ("Device I/O error", "Out of paper", ...); the caller that
// knows the failing statement turns it into the standard error message.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A terminating signal arrived (SIGINT, SIGTERM, SIGHUP); the program ends with 128 + signo
// after the terminal has been restored.
struct SignalExit {
    int signo;
};

}  // namespace trs
