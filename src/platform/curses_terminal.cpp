/*
 * Draws the screen model into an off-screen pad, sends the pad to the terminal and reads keys
 * through it. Showing a model copies just the cells that differ from the last copy, while a resize
 * or a resume repaints the whole terminal. Start-up records an undo step after each stage that
 * needs one, and closing, destruction or a failed start runs those steps in reverse. Exit signals
 * and a lost terminal are only noted when they occur; the next key poll turns them into a
 * SignalExit, so the caller has to keep polling.
 */
#include "platform/curses_terminal.hpp"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/codepage.hpp"
#include "platform/curses_colors.hpp"
#include "platform/errors.hpp"
#include "platform/key_decode.hpp"
#include "platform/signals.hpp"

namespace trs {
namespace {

constexpr int kCells = kScreenRows * kScreenCols;
constexpr char kTooSmall[] = "Zvetsete okno terminalu alespon na 80 x 25 znaku";

// The locale decides how curses encodes wide characters; a terminal set to a single-byte
// character set would lose the Czech letters, so those sessions talk UTF-8 instead.
void choose_locale() {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    // Only the character type changes; the other locale categories keep the user's settings. This
    // must happen before curses starts and before wcwidth is asked about glyphs.
    if (std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void append_capability(std::string& out, const char* name) {
    char* s = tigetstr(name);
    // tigetstr returns null for a capability the terminal lacks and -1 for a name that is no
    // string capability; neither may be appended.
    if (s != nullptr && s != reinterpret_cast<char*>(-1)) out += s;
}

}  // namespace

struct CursesTerminal::Impl {
    std::vector<std::function<void()>> undo;  // each mode change's way back, run newest first
    std::optional<signals::Handlers> handlers;
    termios saved{};
    SCREEN* curses_screen = nullptr;
    WINDOW* pad = nullptr;
    int colors = 0;
    curses_colors::PairTable pairs{0};
    // Filled by look on first use of an attribute, so the style is worked out and its pair defined
    // just once.
    std::array<std::optional<std::pair<attr_t, short>>, 256> looks{};
    std::array<wchar_t, 256> glyphs{};

    // What the pad holds: the model as of the last show.
    std::array<Cell, kCells> shown{};
    bool pad_valid = false;
    const ScreenModel* shown_model = nullptr;
    std::uint64_t shown_generation = 0;
    int cursor_row = 1, cursor_col = 1;
    bool cursor_shown = true;
    // The visibility last sent to curses; -1 means unknown and forces the next set_cursor to send
    // it.
    int curses_cursor = -1;

    bool too_small = false;
    bool repaint_all = true;  // the terminal's contents are unknown (start, resize, resume)
    bool suspended = false;
    bool closed = false;
    bool hung_up = false;
    // A key that wait_for_input had to read early, with its status, kept for the next read_key.
    std::optional<std::pair<int, wint_t>> peeked;

    void start();
    void run_undo();
    void copy_model(const ScreenModel& screen);
    void put_cell(int index, const Cell& cell);
    std::pair<attr_t, short> look(std::uint8_t attr);
    void set_cursor(int visibility);
    void update_size();
    void present();
    void check_resize();
    int read_key(wint_t& key);
};

// An undo step is added only once its stage has succeeded, so a throw halfway undoes exactly what
// was done. In reverse order the pad goes first, then curses ends, then the handlers are removed,
// and the saved tty settings come back last.
void CursesTerminal::Impl::start() {
    if (tcgetattr(STDIN_FILENO, &saved) == 0) {
        undo.emplace_back([this] { tcsetattr(STDIN_FILENO, TCSANOW, &saved); });
    }
    // Before curses starts: its own handlers would end the program without restoring anything.
    handlers.emplace(STDIN_FILENO, STDOUT_FILENO);
    undo.emplace_back([this] { handlers.reset(); });

    choose_locale();
    curses_screen = newterm(nullptr, stdout, stdin);
    if (curses_screen == nullptr)
        throw std::runtime_error("curses does not know this terminal (TERM)");
    undo.emplace_back([this] {
        endwin();
        delscreen(curses_screen);
        curses_screen = nullptr;
    });
    pad = newpad(kScreenRows, kScreenCols);
    if (pad == nullptr) throw std::runtime_error("no memory for the screen");
    undo.emplace_back([this] {
        delwin(pad);
        pad = nullptr;
    });

    // endwin above takes back the tty modes, the keypad mode and the cursor.
    set_escdelay(25);
    // In raw mode Ctrl-C and its like arrive as keys instead of raising signals.
    raw();
    noecho();
    nonl();
    typeahead(-1);  // a held key must not leave half a screen drawn
    keypad(pad, TRUE);
    // Makes wget_wch return ERR at once when no key is waiting; poll_key and wait_for_input both
    // depend on this.
    nodelay(pad, TRUE);
    if (has_colors()) {
        start_color();
        colors = COLORS;
        // COLOR_PAIRS is set by start_color, so the real table can only be built here; the initial
        // one has no pairs to hand out.
        pairs = curses_colors::PairTable(COLOR_PAIRS);
    }
    for (int b = 0; b < 256; ++b) {
        const auto cp = static_cast<wchar_t>(codepage::to_unicode(static_cast<std::uint8_t>(b)));
        // A glyph that the locale counts as zero or two columns wide would shift the rest of its
        // row, so it is replaced.
        glyphs[static_cast<std::size_t>(b)] = wcwidth(cp) == 1 ? cp : L'?';
    }

    std::string reset;
    append_capability(reset, "sgr0");
    append_capability(reset, "cnorm");
    append_capability(reset, "rmkx");
    append_capability(reset, "rmcup");
    handlers->set_reset_text(reset);
    update_size();
}

void CursesTerminal::Impl::run_undo() {
    while (!undo.empty()) {
        auto step = std::move(undo.back());
        // Taken off the list before it runs, so no step can run twice.
        undo.pop_back();
        step();
    }
    closed = true;
}

std::pair<attr_t, short> CursesTerminal::Impl::look(std::uint8_t attr) {
    auto& l = looks[attr];
    if (!l) {
        const auto style = curses_colors::style_for(attr, colors);
        attr_t a = A_NORMAL;
        if (style.bold) a |= A_BOLD;
        if (style.reverse) a |= A_REVERSE;
        short pair = 0;
        // Below eight colours pair 0 is used throughout, and bold and reverse alone carry the
        // look.
        if (colors >= 8) {
            const auto p = pairs.pair_for(attr);
            if (p.is_new) init_pair(p.number, style.fg, style.bg);
            pair = p.number;
        }
        l = std::pair{a, pair};
    }
    return *l;
}

void CursesTerminal::Impl::put_cell(int index, const Cell& cell) {
    const auto [a, pair] = look(cell.attr);
    const wchar_t text[2] = {glyphs[cell.ch], L'\0'};
    cchar_t cc;
    setcchar(&cc, text, a, pair, nullptr);
    // Writing the pad's last cell reports ERR for the cursor that cannot advance; the cell is
    // written all the same.
    mvwadd_wch(pad, index / kScreenCols, index % kScreenCols, &cc);
}

void CursesTerminal::Impl::copy_model(const ScreenModel& screen) {
    for (int i = 0; i < kCells; ++i) {
        // The model counts rows and columns from 1, the flat index from 0: index 85 is row 2,
        // column 6.
        const Cell& cell = screen.at(i / kScreenCols + 1, i % kScreenCols + 1);
        if (pad_valid && cell == shown[static_cast<std::size_t>(i)]) continue;
        shown[static_cast<std::size_t>(i)] = cell;
        put_cell(i, cell);
    }
    pad_valid = true;
    cursor_row = screen.cursor_row();
    cursor_col = std::min(screen.cursor_col(), kScreenCols);  // 81: waiting at the wrap
    cursor_shown = screen.cursor_visible();
    // Model and generation are remembered together, because two different models may have the same
    // generation number.
    shown_model = &screen;
    shown_generation = screen.generation();
}

void CursesTerminal::Impl::set_cursor(int visibility) {
    if (visibility == curses_cursor) return;
    curs_set(visibility);
    curses_cursor = visibility;
}

void CursesTerminal::Impl::update_size() {
    winsize ws{};
    // Some terminals report a size of zero; curses then keeps the size it already has.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resize_term(ws.ws_row, ws.ws_col);
    }
    too_small = LINES < kScreenRows || COLS < kScreenCols;
    repaint_all = true;
}

void CursesTerminal::Impl::check_resize() {
    if (!handlers->take_resize()) return;
    update_size();
    present();
}

// Sends the pad (or, on a small terminal, the notice) to the terminal.
void CursesTerminal::Impl::present() {
    if (suspended || closed) return;
    const short normal = look(kNormalAttr).second;
    if (repaint_all) {
        // Everything around the 80 x 25 screen is black too, never the terminal's default.
        clearok(curscr, TRUE);
        wbkgdset(stdscr, static_cast<chtype>(' ') | static_cast<chtype>(COLOR_PAIR(normal)));
        werase(stdscr);
        if (too_small) {
            wattrset(stdscr, static_cast<int>(COLOR_PAIR(normal)));
            mvwaddnstr(stdscr, 0, 0, kTooSmall, COLS);
        }
        wnoutrefresh(stdscr);
        // stdscr has just blanked the area, so all pad lines must count as changed or the refresh
        // would skip those that curses thinks are up to date.
        touchwin(pad);
    }
    if (too_small) {
        set_cursor(0);
        // The notice is sent once per repaint. Later shows still update the pad, so the full
        // picture appears as soon as the window is large enough.
        if (repaint_all) doupdate();
        repaint_all = false;
        return;
    }
    repaint_all = false;
    leaveok(pad, cursor_shown ? FALSE : TRUE);
    wmove(pad, cursor_row - 1, cursor_col - 1);
    // Like wnoutrefresh above, this only updates curses' virtual screen; the single doupdate sends
    // background and pad together. The pad has to come second, or the blank stdscr would cover it.
    pnoutrefresh(pad, 0, 0, 0, 0, kScreenRows - 1, kScreenCols - 1);
    set_cursor(cursor_shown ? 1 : 0);
    doupdate();
}

int CursesTerminal::Impl::read_key(wint_t& key) {
    if (peeked) {
        const auto [status, k] = *peeked;
        peeked.reset();
        key = k;
        return status;
    }
    return wget_wch(pad, &key);
}

CursesTerminal::CursesTerminal() : impl_(std::make_unique<Impl>()) {
    try {
        impl_->start();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the terminal is
        // restored here.
        impl_->run_undo();
        throw;
    }
}

CursesTerminal::~CursesTerminal() {
    if (!impl_->closed) impl_->run_undo();
}

void CursesTerminal::close(bool keep_screen, const ScreenModel& screen) {
    if (impl_->closed) return;
    // Curses must end first: text written before that would be lost with the screen it leaves.
    impl_->run_undo();
    if (!keep_screen) return;
    int last = kScreenRows;
    while (last > 0 && screen.row_text(last).empty()) --last;
    std::string text;
    for (int r = 1; r <= last; ++r) text += screen.row_text(r) + '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void CursesTerminal::show(const ScreenModel& screen) {
    Impl& t = *impl_;
    if (t.closed || t.suspended) return;
    // Comes before the unchanged test, since a resize needs a repaint even when the model is the
    // same.
    t.check_resize();
    if (t.pad_valid && &screen == t.shown_model && screen.generation() == t.shown_generation) {
        return;
    }
    t.copy_model(screen);
    t.present();
}

// Returns an empty string only when no key is waiting or the terminal is closed; keys that decode
// to nothing are skipped in the loop.
std::string CursesTerminal::poll_key() {
    Impl& t = *impl_;
    if (t.closed) return {};
    if (int signo = t.handlers->exit_signal()) throw SignalExit{signo};
    if (t.hung_up) throw SignalExit{SIGHUP};
    t.check_resize();
    for (;;) {
        wint_t key = 0;
        const int status = t.read_key(key);
        if (status == ERR) return {};
        if (status == KEY_CODE_YES && key == KEY_RESIZE) {
            t.update_size();
            t.present();
            continue;
        }
        std::string text = decode_key(status, static_cast<std::uint32_t>(key));
        if (!text.empty()) return text;
    }
}

void CursesTerminal::wait_for_input(int timeout_ms) {
    Impl& t = *impl_;
    if (t.closed || t.suspended) return;
    // Drained before the checks: a signal after this point leaves a byte that ends the poll.
    t.handlers->drain();
    t.check_resize();
    if (t.handlers->exit_signal() || t.hung_up || t.peeked) return;
    // Curses may hold keys it has already read from the terminal; poll(2) cannot see those.
    wint_t key = 0;
    const int status = wget_wch(t.pad, &key);
    if (status != ERR) {
        // The key is already out of curses' queue, so it is stored for poll_key instead of being
        // lost.
        t.peeked = std::pair{status, key};
        return;
    }
    // The second descriptor lets a signal end the wait early. A timeout or an interrupted poll
    // simply returns, and the caller's next poll_key finds out what happened.
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {t.handlers->wake_fd(), POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
        // The terminal is gone; waiting on would spin.
        t.hung_up = true;
    }
}

void CursesTerminal::flush_input() {
    Impl& t = *impl_;
    if (t.closed) return;
    // This key lies outside curses, where flushinp cannot reach it.
    t.peeked.reset();
    flushinp();
}

void CursesTerminal::suspend() {
    Impl& t = *impl_;
    if (t.closed || t.suspended) return;
    // Saves the program's tty modes for reset_prog_mode in resume, so it must come before endwin
    // changes them.
    def_prog_mode();
    endwin();
    t.suspended = true;
}

void CursesTerminal::resume(const ScreenModel& screen) {
    Impl& t = *impl_;
    if (t.closed || !t.suspended) return;
    t.suspended = false;
    reset_prog_mode();
    // Clears a pending resize, because update_size reads the current size anyway and a second
    // repaint would be wasted.
    t.handlers->take_resize();
    t.update_size();  // the window may have changed while the outside program had it
    t.pad_valid = false;
    // endwin put the cursor back to normal, so the remembered visibility no longer holds.
    t.curses_cursor = -1;
    t.copy_model(screen);
    t.present();
}

}  // namespace trs
