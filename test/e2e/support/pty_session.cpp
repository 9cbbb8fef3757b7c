/*
 * Runs a child program on a pseudo-terminal and keeps a libvterm screen of its output for tests to
 * query. The constructor opens the pty, forks and execs the child, then builds the screen. Output
 * moves only when a wait or drain calls read_once, which feeds master bytes to libvterm; text,
 * colour and cursor queries look at that stored screen. Keys and libvterm's replies go the other
 * way through output_callback and write_master. reap records the child's end once in status_, and
 * after that the pid is neither signalled nor waited for.
 */
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace trs::e2e {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::string make_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trstest-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
    return pattern;
}

std::string inherited(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return std::string(name) + "=" + (value != nullptr ? value : fallback);
}

// Picks the UTF-8 length by range and puts six bits in each continuation byte. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace

PtySession::PtySession(SessionOptions options)
    : settle_(options.settle), directory_(make_directory()) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kCols;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) fail("openpty");
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Taken before the fork, so this is the state terminal_restored later compares with.
    if (::tcgetattr(slave_, &before_) != 0) fail("tcgetattr");

    // Everything the child needs is built before the fork: after it, only async-signal-safe
    // calls are made.
    std::vector<std::string> env = {"LANG=C.UTF-8", "TERM=xterm-256color",
                                    inherited("PATH", "/usr/bin:/bin"), inherited("HOME", "/")};
    env.insert(env.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    // envp and argv point into these strings, so env and options.argv must not change before
    // execve.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& a : options.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string stderr_path = directory_ + "/.stderr";
    int stderr_fd = -1;
    if (options.capture_stderr) {
        stderr_fd = ::open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (stderr_fd < 0) fail("open stderr file");
    }

    pid_ = ::fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
        // login_tty makes the slave the controlling terminal and stdin, stdout and stderr.
        const int slave = ::dup(slave_);
        // Exit code 126 means this set-up failed, 127 that execve did. _exit leaves out the exit
        // handlers and stdio flushing inherited from the parent.
        if (slave < 0 || ::login_tty(slave) != 0 || ::chdir(directory_.c_str()) != 0) _exit(126);
        // Has to follow login_tty, which points descriptor 2 at the slave. The copy made by dup2
        // lacks close-on-exec, so it survives execve.
        if (stderr_fd >= 0) ::dup2(stderr_fd, STDERR_FILENO);
        // Ignored signals and the signal mask both pass through execve, so the test runner's
        // settings would otherwise reach the program.
        for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) ::signal(signo, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (stderr_fd >= 0) ::close(stderr_fd);

    vt_ = vterm_new(kRows, kCols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &PtySession::output_callback, this);
    screen_ = vterm_obtain_screen(vt_);
    // Like xterm: a program that switches to the alternate screen leaves the normal one
    // untouched, and what it shows after the program ended is the normal screen.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

// SIGKILL cannot be caught, so the blocking reap ends. With status_ set the pid has been reaped
// and may belong to another process, so no signal is sent.
PtySession::~PtySession() {
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        reap(0);
    }
    if (vt_ != nullptr) vterm_free(vt_);
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void PtySession::output_callback(const char* bytes, std::size_t length, void* user) {
    static_cast<PtySession*>(user)->write_master(bytes, length);
}

// A write may take only part of the bytes: with 10 to send and 4 taken, the loop goes on with the
// remaining 6.
void PtySession::write_master(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(master_, bytes, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write to the pty");
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Returns true only when bytes were read; a timeout, an interrupted poll, a hang-up without data
// and a read error give false.
bool PtySession::read_once(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout_ms);
    if (ready <= 0 || (p.revents & POLLIN) == 0) return false;
    char buffer[8192];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    bytes_read_ += static_cast<std::uint64_t>(n);
    vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    return true;
}

// One deadline covers all rounds. The child's end does not stop the wait by itself: reap sets
// status_, and the condition has to look at it.
bool PtySession::wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + timeout;
    for (;;) {
        while (!done()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            if (left.count() <= 0) return done();
            // The pty stays open on our side, so an ended child shows only through waitpid.
            if (!read_once(static_cast<int>(std::min<long>(left.count(), 20))) && !status_) {
                // Polls last at most 20 ms, less near the deadline (7 ms left gives a 7 ms poll),
                // so the child's end is noticed soon after output stops.
                reap(WNOHANG);
            }
        }
        if (settle_.count() == 0) return true;
        // Output read here may undo the condition; then the outer loop waits again under the same
        // deadline.
        drain(settle_);
        if (done()) return true;
    }
}

bool PtySession::wait_for_text(int row, int col, std::string_view text,
                               std::chrono::milliseconds timeout) {
    const int length = static_cast<int>(text.size());
    return wait_for([&] { return text_at(row, col, length) == text; }, timeout);
}

// Each chunk restarts the quiet time: with 10 ms, output at 0, 8 and 16 ms is all read and the
// call returns near 26 ms.
void PtySession::drain(std::chrono::milliseconds quiet) {
    while (read_once(static_cast<int>(quiet.count()))) {
    }
}

VTermScreenCell PtySession::cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return c;
}

// Stops at the last column, so 5 cells from column 78 give only columns 78 to 80. A cell can hold
// a base character and combining marks, which are appended in turn.
std::string PtySession::text_at(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length && c <= kCols; ++c) {
        const VTermScreenCell cl = cell(row, c);
        if (cl.chars[0] == 0) {
            out += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cl.chars[i] != 0; ++i) {
            append_utf8(out, cl.chars[i]);
        }
    }
    return out;
}

std::string PtySession::row_text(int row) const {
    std::string out = text_at(row, 1, kCols);
    // On a blank row find_last_not_of gives npos, npos + 1 is 0, and the whole string is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

// The conversion turns indexed and default colours into RGB in the local copy, which makes a
// cell's colours comparable with palette().
Rgb PtySession::to_rgb(VTermColor colour) const {
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

CellColours PtySession::colours(int row, int col) const {
    const VTermScreenCell c = cell(row, col);
    // Reverse video swaps the two, as a real terminal shows it.
    CellColours out{to_rgb(c.fg), to_rgb(c.bg)};
    if (c.attrs.reverse) std::swap(out.foreground, out.background);
    return out;
}

Rgb PtySession::palette(int index) const {
    VTermColor c;
    vterm_color_indexed(&c, static_cast<std::uint8_t>(index));
    return to_rgb(c);
}

Position PtySession::cursor() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return Position{p.row + 1, p.col + 1};
}

std::string PtySession::dump() const {
    std::ostringstream out;
    for (int r = 1; r <= kRows; ++r) out << (r < 10 ? " " : "") << r << "|" << row_text(r) << "\n";
    const Position c = cursor();
    out << "cursor " << c.row << "," << c.col << "\n";
    return out.str();
}

void PtySession::key(VTermKey k, VTermModifier mod) {
    vterm_keyboard_key(vt_, k, mod);
}

void PtySession::unichar(std::uint32_t c, VTermModifier mod) {
    vterm_keyboard_unichar(vt_, c, mod);
}

void PtySession::type(std::string_view ascii) {
    // The cast keeps a byte above 127 from being sign-extended to a huge code point.
    for (char c : ascii) unichar(static_cast<unsigned char>(c));
}

// With WNOHANG a running child gives 0, which is not pid_, so status_ and usage_ stay untouched.
bool PtySession::reap(int flags) {
    int status = 0;
    rusage usage{};
    pid_t r;
    do {
        r = ::wait4(pid_, &status, flags, &usage);
    } while (r < 0 && errno == EINTR);
    if (r != pid_) return false;
    usage_ = usage;
    if (WIFEXITED(status)) {
        status_ = ExitStatus{true, WEXITSTATUS(status)};
    } else {
        // Stopped children are not reported with the flags used here, so this is a death by
        // signal: SIGKILL, 9, gives 137.
        status_ = ExitStatus{false, 128 + WTERMSIG(status)};
    }
    return true;
}

std::optional<ExitStatus> PtySession::wait_exit(std::chrono::milliseconds timeout) {
    // Output keeps being read meanwhile: a child blocked on a full pty would never end.
    wait_for([this] { return status_.has_value() || reap(WNOHANG); }, timeout);
    // Picks up the last output, which can still be in the pty after the child ended.
    if (status_) drain(10ms);
    return status_;
}

void PtySession::signal(int signo) const {
    if (!status_) ::kill(pid_, signo);
}

std::string PtySession::stderr_text() const {
    std::ifstream in(directory_ + "/.stderr", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool PtySession::terminal_restored() const {
    termios now{};
    return ::tcgetattr(slave_, &now) == 0 && same_settings(before_, now);
}

std::string PtySession::terminal_difference() const {
    termios now{};
    if (::tcgetattr(slave_, &now) != 0) return "tcgetattr failed";
    std::ostringstream out;
    out << std::hex << "before iflag " << before_.c_iflag << " oflag " << before_.c_oflag
        << " cflag " << before_.c_cflag << " lflag " << before_.c_lflag << "; after iflag "
        << now.c_iflag << " oflag " << now.c_oflag << " cflag " << now.c_cflag << " lflag "
        << now.c_lflag;
    return out.str();
}

}  // namespace trs::e2e
