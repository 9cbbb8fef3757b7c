/*
 * Starts a child program on the terminal and waits for it, and builds the table shell that maps
 * command lines to such starts. For the editor line, run_editor gets an argument vector from
 * editor_command, which asks on_path about the fallback names, and passes it to
 * run_outside_program. That function spawns the child inside two scope guards, one for the
 * terminal and one for the interrupt signals. start_failure_message then decides whether a failed
 * start ends as the interpreter's message on the screen or as a PlatformError.
 */
#include "platform/outside_programs.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.hpp"

extern char** environ;

namespace trs {

namespace {

constexpr std::string_view kInstructionsFile = "popis.txt";

// Blanks and tabs separate words and quotes have no special meaning: "ed  -w" gives "ed" and "-w",
// and a text of blanks alone gives an empty vector.
std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// Ignores SIGINT and SIGQUIT for as long as it lives, as system() does, and puts back
// whatever handlers the terminal had installed.
class InterruptsIgnored {
  public:
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &saved_int_);
        ::sigaction(SIGQUIT, &ignore, &saved_quit_);
    }
    ~InterruptsIgnored() {
        ::sigaction(SIGINT, &saved_int_, nullptr);
        ::sigaction(SIGQUIT, &saved_quit_, nullptr);
    }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

  private:
    // Filled by the constructor's sigaction calls with the dispositions in force until then.
    struct sigaction saved_int_ {};
    struct sigaction saved_quit_ {};
};

// The terminal belongs to the child from construction to destruction, whichever way the
// start goes.
class TerminalHandedOver {
  public:
    TerminalHandedOver(Terminal& terminal, const ScreenModel& screen)
        : terminal_(terminal), screen_(screen) {
        terminal_.suspend();
    }
    ~TerminalHandedOver() { terminal_.resume(screen_); }
    TerminalHandedOver(const TerminalHandedOver&) = delete;
    TerminalHandedOver& operator=(const TerminalHandedOver&) = delete;

  private:
    Terminal& terminal_;
    // A reference, so resume() gets the model as it stands when the child has ended.
    const ScreenModel& screen_;
};

class SpawnAttributes {
  public:
    SpawnAttributes() {
        ::posix_spawnattr_init(&attr_);
        // Every disposition back to its default (this process ignores SIGPIPE, SIGINT and
        // SIGQUIT at this moment) and nothing blocked.
        sigset_t all;
        sigfillset(&all);
        // The dispositions of SIGKILL and SIGSTOP cannot be changed, so they stay out of the set
        // to reset.
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        ::posix_spawnattr_setsigdefault(&attr_, &all);
        // Without an explicit mask the child would inherit that of the calling thread.
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&attr_, &none);
        ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

  private:
    posix_spawnattr_t attr_{};
};

void run_editor(const OutsideWorld& world, std::string_view file) {
    const auto argv = editor_command(world.environment, file, [&](std::string_view name) {
        return on_path(world.environment, name);
    });
    // An empty vector means that no editor was found, false that the chosen one could not be run;
    // a PlatformError passes on to the caller.
    if (argv.empty() || !run_outside_program(argv, world.terminal, world.screen)) {
        write_interpreter_message(world.screen, kBadCommand);
    }
}

}  // namespace

void write_interpreter_message(ScreenModel& screen, std::string_view message) {
    screen.write(message);
    screen.new_line();
}

// The message lambda refers to the ScreenModel itself, not to `world`, so `world` may be a
// temporary but the model must outlive the shell.
TableShell make_outside_shell(const OutsideWorld& world) {
    TableShell shell(
        [&screen = world.screen](std::string_view m) { write_interpreter_message(screen, m); });
    add_outside_programs(shell, world);
    return shell;
}

void add_outside_programs(TableShell& shell, const OutsideWorld& world) {
    // The terminal shows the Czech letters of the screen code page by itself: the font
    // driver has nothing left to do.
    shell.add("vgacs.com /k", [] {});
    // The action holds a copy of `world`, but its members are references: screen, terminal and
    // environment must outlive the shell.
    shell.add("edit.com popis.txt", [world] { run_editor(world, kInstructionsFile); });
}

std::optional<std::string_view> start_failure_message(int error_number) {
    switch (error_number) {
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case ENOEXEC:
            return std::nullopt;
        case ENOMEM:
        case EAGAIN:
            return "Out of memory";
        // E2BIG, an argument list that is too long, ends here, for example.
        default:
            return "Illegal function call";
    }
}

bool run_outside_program(const std::vector<std::string>& argv, Terminal& terminal,
                         const ScreenModel& screen) {
    if (argv.empty()) return false;
    // The pointers lead into the strings of `argv`, which must stay unchanged until the spawn; the
    // extra slot holds the null pointer that ends the vector.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const SpawnAttributes attributes;
    int failure = 0;
    {
        // The order of these two matters: destructors run in reverse, so the old signal handlers
        // are back before the terminal is resumed. Both are done before the code below returns or
        // throws.
        const TerminalHandedOver handover(terminal, screen);
        const InterruptsIgnored interrupts;
        pid_t pid = -1;
        // glibc's posix_spawnp reports a failed exec (ENOENT for a missing program) as its
        // result, as well as a process that could not be made.
        failure = ::posix_spawnp(&pid, args[0], nullptr, attributes.get(), args.data(), environ);
        if (failure == 0) {
            // Not examined afterwards: a child that started counts as run, whatever its exit
            // status.
            int status = 0;
            // A caught signal can break off the wait with EINTR; without the retry the terminal
            // would be taken back while the child still uses it.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    if (failure == 0) return true;
    if (auto message = start_failure_message(failure)) throw PlatformError(std::string(*message));
    return false;
}

std::vector<std::string> editor_command(Environment& environment, std::string_view file,
                                        const std::function<bool(std::string_view)>& exists) {
    std::vector<std::string> argv;
    for (const char* name : {"VISUAL", "EDITOR"}) {
        if (auto value = environment.get(name)) {
            argv = split_words(*value);
            // A variable that is set but blank does not end the search: VISUAL=" " with
            // EDITOR="nano -w" gives nano, -w and the file.
            if (!argv.empty()) break;
        }
    }
    if (argv.empty()) {
        for (const char* fallback : {"editor", "nano", "vi"}) {
            // Only the fallbacks are tested; a name from the environment is taken as it is and may
            // still fail to start.
            if (exists(fallback)) {
                argv.emplace_back(fallback);
                break;
            }
        }
    }
    // The file follows the editor's own options as a single argument, even if its name has blanks.
    if (!argv.empty()) argv.emplace_back(file);
    return argv;
}

bool on_path(Environment& environment, std::string_view name) {
    // Without PATH, execvp searches the system's default directories.
    const std::string path = environment.get("PATH").value_or("/bin:/usr/bin");
    std::size_t start = 0;
    for (;;) {
        // The last entry has no colon after it, so npos is cut to the length. "/bin::/x" gives the
        // ranges 0 to 4, 5 to 5 (empty) and 6 to 8.
        const std::size_t end = std::min(path.find(':', start), path.size());
        // An empty entry of PATH is the working directory.
        std::string dir = path.substr(start, end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + std::string(name);
        struct stat st {};
        // Directories can pass the X_OK check too, hence the test for a regular file.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        // Tested after the entry is tried, so a trailing colon, or a PATH set to nothing, still
        // yields one empty entry.
        if (end == path.size()) return false;
        start = end + 1;
    }
}

}  // namespace trs
