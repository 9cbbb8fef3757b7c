/*
 * Raises real signals in the test process and checks what Handlers makes of them: a terminating
 * signal leaves its number in exit_signal, a resize is a flag that can be taken once, and both
 * make wake_fd readable. Each test declares its Pipe before the Handlers, so the descriptors stay
 * open until the handlers are gone.
 */
#include "platform/signals.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>

namespace trs::signals {
namespace {

bool readable(int fd) {
    // A timeout of 0 asks for the present state and never waits.
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

// A pipe stands in for the terminal: not a tty, so no settings are saved or restored.
struct Pipe {
    int fd[2];
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe() {
        ::close(fd[0]);
        ::close(fd[1]);
    }
};

TEST(SignalsTest, TerminatingSignalIsNotedAndWakesTheWaiter) {
    Pipe tty;
    Handlers h(tty.fd[0], tty.fd[1]);
    EXPECT_EQ(h.exit_signal(), 0);
    EXPECT_FALSE(readable(h.wake_fd()));
    // raise returns after the handler has run, so the results can be checked at once.
    std::raise(SIGTERM);
    EXPECT_EQ(h.exit_signal(), SIGTERM);
    EXPECT_TRUE(readable(h.wake_fd()));
    h.drain();
    EXPECT_FALSE(readable(h.wake_fd()));
    EXPECT_EQ(h.exit_signal(), SIGTERM);  // the note stays until the program has left
}

TEST(SignalsTest, ResizeIsTakenOnce) {
    Pipe tty;
    Handlers h(tty.fd[0], tty.fd[1]);
    std::raise(SIGWINCH);
    EXPECT_TRUE(readable(h.wake_fd()));
    EXPECT_TRUE(h.take_resize());
    EXPECT_FALSE(h.take_resize());
    EXPECT_EQ(h.exit_signal(), 0);
}

TEST(SignalsTest, PreviousHandlersComeBack) {
    struct sigaction before {
    }, after{};
    // A null new action makes sigaction report the current handler without changing it.
    sigaction(SIGINT, nullptr, &before);
    {
        Pipe tty;
        Handlers h(tty.fd[0], tty.fd[1]);
        struct sigaction during {};
        sigaction(SIGINT, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(SignalsTest, EmergencyRestoreWritesTheResetTextOnce) {
    Pipe tty;
    Handlers h(tty.fd[0], tty.fd[1]);
    h.set_reset_text("\x1b[?25h\x1b[?1049l");
    restore_terminal_now();
    restore_terminal_now();
    char buf[64];
    // The buffer has room for the text twice, so a second write would show in the comparison.
    const ssize_t n = read(tty.fd[0], buf, sizeof buf);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
              "\x1b[?25h\x1b[?1049l");
}

}  // namespace
}  // namespace trs::signals
