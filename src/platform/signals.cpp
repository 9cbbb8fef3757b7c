/*
 * Ordinary signals become a flag plus one byte in a non-blocking pipe, so a waiting program can
 * watch the pipe and then ask which flag is set. Fatal signals and std::terminate write the reset
 * text and the saved settings themselves, then hand over to the previous action. The state lives
 * in globals because a handler receives no object to work on. The constructor fills it before
 * installing the handlers, and the destructor puts the old handlers back before closing the pipe
 * they write to.
 */
#include "platform/signals.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <stdexcept>

namespace trs::signals {
namespace {

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kAllSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGSEGV,
                               SIGBUS, SIGFPE,  SIGILL, SIGABRT};

// Handler state is process-wide by nature; only async-signal-safe things touch it there.
volatile std::sig_atomic_t g_exit_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_have_termios = 0;
volatile std::sig_atomic_t g_reset_len = 0;
char g_reset[256];
termios g_termios{};
int g_tty_fd = -1;
int g_out_fd = -1;
int g_pipe[2] = {-1, -1};
bool g_installed = false;
struct sigaction g_old[NSIG];
std::terminate_handler g_old_terminate = nullptr;

void wake() {
    const char byte = 0;
    // A full pipe already wakes the waiter; nothing is lost when this write fails.
    [[maybe_unused]] ssize_t n = write(g_pipe[1], &byte, 1);
}

void on_exit_signal(int signo) {
    // The write in wake() may change errno while the interrupted code is still about to read it.
    const int saved_errno = errno;
    g_exit_signal = signo;
    wake();
    errno = saved_errno;
}

void on_resize(int) {
    const int saved_errno = errno;
    g_resized = 1;
    wake();
    errno = saved_errno;
}

void on_fatal(int signo) {
    restore_terminal_now();
    // The previous action (the default, or a sanitizer's report) takes over once this handler
    // returns and the re-raised signal is unblocked.
    struct sigaction old = g_old[signo];
    // With SIG_IGN put back, the raised signal would be discarded and the program would run on.
    if (old.sa_handler == SIG_IGN) old.sa_handler = SIG_DFL;
    sigaction(signo, &old, nullptr);
    raise(signo);
}

[[noreturn]] void on_terminate() {
    restore_terminal_now();
    // The previous handler names the exception on the restored terminal, then aborts.
    if (g_old_terminate) g_old_terminate();
    std::abort();
}

void install(int signo, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(signo, &sa, &g_old[signo]);
}

}  // namespace

void restore_terminal_now() {
    if (g_reset_len > 0) {
        [[maybe_unused]] ssize_t n =
            write(g_out_fd, g_reset, static_cast<std::size_t>(g_reset_len));
        // Once is enough: terminate's abort comes back here through SIGABRT.
        g_reset_len = 0;
    }
    if (g_have_termios) tcsetattr(g_tty_fd, TCSANOW, &g_termios);
}

Handlers::Handlers(int tty_fd, int out_fd) {
    if (g_installed) throw std::logic_error("signal handlers installed twice");
    // O_NONBLOCK serves both ends: a handler cannot hang on a full pipe, and the loop in drain()
    // ends once the pipe is empty.
    if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    g_installed = true;
    g_exit_signal = 0;
    g_resized = 0;
    g_reset_len = 0;
    g_tty_fd = tty_fd;
    g_out_fd = out_fd;
    g_have_termios = tcgetattr(tty_fd, &g_termios) == 0 ? 1 : 0;
    // SA_RESTART resumes interrupted reads and writes, but clock_nanosleep still returns EINTR,
    // which is how the pacing's sleep notices an exit signal.
    for (int s : kExitSignals) install(s, on_exit_signal, SA_RESTART);
    install(SIGWINCH, on_resize, SA_RESTART);
    for (int s : kFatalSignals) install(s, on_fatal, 0);
    g_old_terminate = std::set_terminate(on_terminate);
}

Handlers::~Handlers() {
    std::set_terminate(g_old_terminate);
    for (int s : kAllSignals) sigaction(s, &g_old[s], nullptr);
    g_reset_len = 0;
    g_have_termios = 0;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_installed = false;
}

void Handlers::set_reset_text(std::string_view text) {
    // The length is 0 while the bytes change, so that the emergency path does not write a mix of
    // old and new text.
    g_reset_len = 0;
    const std::size_t n = std::min(text.size(), sizeof g_reset - 1);
    std::copy_n(text.data(), n, g_reset);
    g_reset_len = static_cast<std::sig_atomic_t>(n);
}

int pending_exit_signal() { return g_exit_signal; }

int Handlers::exit_signal() const {
    return g_exit_signal;
}

bool Handlers::take_resize() {
    if (!g_resized) return false;
    g_resized = 0;
    return true;
}

int Handlers::wake_fd() const {
    return g_pipe[0];
}

// Draining before looking at the flags loses nothing, because a later signal leaves a fresh byte.
void Handlers::drain() {
    char buf[64];
    while (read(g_pipe[0], buf, sizeof buf) > 0) {
    }
}

}  // namespace trs::signals
