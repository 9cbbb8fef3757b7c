// A program run in a pseudo-terminal of 80 x 25, its output read back through libvterm.
//
// The session owns a fresh temporary working directory, starts the program there with a fixed
// argument vector and a clean environment, and answers the terminal's queries the way a real
// terminal would (libvterm's output goes back to the master side). Keys are sent through
// libvterm as well, so cursor keys follow the cursor-key mode the program selected.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vterm.h>

namespace trs::e2e {

using namespace std::chrono_literals;

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct CellColours {
    Rgb foreground, background;
};

struct Position {
    int row = 0, col = 0;  // from 1, like the program's own rows and columns
    friend bool operator==(const Position&, const Position&) = default;
};

// How the child ended: an exit status, or 128 + the signal that killed it.
struct ExitStatus {
    bool exited = false;  // false: killed by a signal
    int code = -1;        // exit code, or 128 + signal number
};

struct SessionOptions {
    std::vector<std::string> argv;  // argv[0] is the program's path
    // Added to LANG=C.UTF-8, TERM=xterm-256color, PATH and HOME ("NAME=value").
    std::vector<std::string> environment;
    // The child's stderr goes to a file of its own, so that messages written after the
    // program left the screen can be told from the screen.
    bool capture_stderr = true;
    // Once a wait's condition holds, output that follows within this time is read too, so
    // that the rest of the same screen update is there for the checks that come next. A
    // benchmark that times the wait itself sets it to 0.
    std::chrono::milliseconds settle = 10ms;
};

class PtySession {
  public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    explicit PtySession(SessionOptions options);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Reads output until `done` holds or `timeout` passes; checks `done` once more at the end.
    bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);
    // `text` stands at row, col (from 1).
    bool wait_for_text(int row, int col, std::string_view text,
                       std::chrono::milliseconds timeout = 5s);
    // Reads whatever arrives within `quiet` of the last output.
    void drain(std::chrono::milliseconds quiet = 50ms);

    // The row as UTF-8, trailing blanks removed.
    std::string row_text(int row) const;
    // `length` cells from row, col as UTF-8 (blanks kept).
    std::string text_at(int row, int col, int length) const;
    CellColours colours(int row, int col) const;
    // A colour of the terminal's palette, for comparisons with colours().
    Rgb palette(int index) const;
    Position cursor() const;
    // The whole screen, one row a line, for failure messages.
    std::string dump() const;

    void key(VTermKey k, VTermModifier mod = VTERM_MOD_NONE);
    void unichar(std::uint32_t c, VTermModifier mod = VTERM_MOD_NONE);
    void type(std::string_view ascii);  // every character as one key
    void enter() { key(VTERM_KEY_ENTER); }

    // Waits for the child to end. nullopt when it is still running after `timeout`.
    std::optional<ExitStatus> wait_exit(std::chrono::milliseconds timeout = 5s);
    void signal(int signo) const;

    pid_t pid() const { return pid_; }
    bool running() const { return !status_; }
    const std::string& directory() const { return directory_; }
    std::string stderr_text() const;
    // The child's resource use, once wait_exit has reaped it.
    const rusage& usage() const { return usage_; }
    // Every byte read from the program so far.
    std::uint64_t bytes_read() const { return bytes_read_; }
    // The terminal settings of the slave now equal those it had before the child started.
    bool terminal_restored() const;
    std::string terminal_difference() const;

  private:
    static void output_callback(const char* bytes, std::size_t length, void* user);
    void write_master(const char* bytes, std::size_t length);
    bool read_once(int timeout_ms);
    bool reap(int flags);
    VTermScreenCell cell(int row, int col) const;
    Rgb to_rgb(VTermColor colour) const;

    std::chrono::milliseconds settle_;
    std::string directory_;
    int master_ = -1;
    int slave_ = -1;  // kept open for tcgetattr after the child has gone
    pid_t pid_ = -1;
    termios before_{};
    std::optional<ExitStatus> status_;
    rusage usage_{};
    std::uint64_t bytes_read_ = 0;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

}  // namespace trs::e2e
