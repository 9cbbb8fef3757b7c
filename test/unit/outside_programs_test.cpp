/*
 * Checks how the program hands the terminal to an outside program and takes it back. Pure
 * functions come first: the choice of the editor's command line and the message for a failed
 * start, both driven by tables. The rest starts real child processes from a scratch directory,
 * where a shell script plays the editor and leaves its arguments and signal state in files for the
 * test to read. The last tests go through the shell table, which turns the interpreter's command
 * lines into an editor run, an error message on the screen or nothing at all. The tests with real
 * processes need a Linux /proc and a writable /tmp.
 */
#include "platform/outside_programs.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "fakes.hpp"
#include "platform/errors.hpp"

namespace trs {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row of the choice: the two settings, the programs that the lookup will find, and the
// expected arguments. Empty arguments mean that no editor could be found.
struct EditorCase {
    const char* visual;  // nullptr: unset
    const char* editor;
    std::set<std::string> installed;
    std::vector<std::string> argv;
};

class EditorCommandTest : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorCommandTest, ChoosesTheUsersEditor) {
    const EditorCase& c = GetParam();
    fake::Environment env;
    if (c.visual) env.vars["VISUAL"] = c.visual;
    if (c.editor) env.vars["EDITOR"] = c.editor;
    // The lookup is answered from the table, so the result does not depend on what the machine has
    // installed. In the first row "code" is chosen although the lookup would not find it: a
    // setting by the user is taken as it is, and only the fallbacks are looked up.
    const auto argv = editor_command(env, "popis.txt", [&](std::string_view name) {
        return c.installed.count(std::string(name)) > 0;
    });
    EXPECT_THAT(argv, ElementsAreArray(c.argv));
}

// VISUAL goes before EDITOR, and the fallbacks are tried in the order editor, nano, vi. Settings
// are split at blanks and tabs, and the file name becomes the last argument.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorCommandTest,
    ::testing::Values(EditorCase{"code -w", "nano", {"vi"}, {"code", "-w", "popis.txt"}},
                      EditorCase{nullptr, " emacs\t-nw  ", {"vi"}, {"emacs", "-nw", "popis.txt"}},
                      // blank settings count as unset
                      EditorCase{"", "  ", {"nano", "vi"}, {"nano", "popis.txt"}},
                      EditorCase{
                          nullptr, nullptr, {"editor", "nano", "vi"}, {"editor", "popis.txt"}},
                      EditorCase{nullptr, nullptr, {"vi"}, {"vi", "popis.txt"}},
                      EditorCase{nullptr, nullptr, {}, {}}));

// No message marks the errors that mean there is no such program to run; the others carry the text
// of an interpreter error.
struct StartCase {
    int error_number;
    std::optional<std::string_view> message;
};

class StartFailureTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartFailureTest, MapsToInterpreterOutcome) {
    EXPECT_EQ(start_failure_message(GetParam().error_number), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartFailureTest,
    ::testing::Values(StartCase{ENOENT, std::nullopt}, StartCase{ENOTDIR, std::nullopt},
                      StartCase{EACCES, std::nullopt}, StartCase{ENOEXEC, std::nullopt},
                      StartCase{ENOMEM, "Out of memory"}, StartCase{EAGAIN, "Out of memory"},
                      StartCase{EINVAL, "Illegal function call"},
                      StartCase{E2BIG, "Illegal function call"}));

// A scratch directory with a stand-in editor that records its arguments and the signal
// dispositions it was started with.
class OutsideProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/trs-outside-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        script_ = dir_ / "fake-editor";
        // The stream is a temporary that is closed at the end of the statement. That matters
        // because Linux refuses to execute a file that is still open for writing. The signal lines
        // are those of grep, which inherits the ignored and blocked signals from the script's
        // shell.
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "printf '%s\\n' \"$@\" > '"
                               << (dir_ / "args").string()
                               << "'\n"
                                  "grep -E '^Sig(Ign|Blk):' /proc/self/status > '"
                               << (dir_ / "signals").string()
                               << "'\n"
                                  // Ctrl+C reaches the whole foreground group, trstest too
                                  "kill -INT $PPID\n";
        fs::permissions(script_, fs::perms::owner_all);
        // Written without execute permission, so it can be found in the directory but not started.
        std::ofstream(dir_ / "not-a-program") << "text";
        env_.vars["PATH"] = dir_.string() + ":/usr/bin:/bin";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The standard signals whose bit is set in a /proc mask line such as
    // "SigIgn:\t0000000000001006". glibc keeps 32 and 33 for itself and the spawned child
    // ignores them until its own C library takes them over.
    static std::set<int> signals_in(const std::string& status, const std::string& field) {
        std::istringstream in(status);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(field + ":", 0) != 0) continue;
            // Signal s is bit s - 1. The mask 1006 in hexadecimal has bits 1, 2 and 12 set, which
            // gives signals 2, 3 and 13: SIGINT, SIGQUIT and SIGPIPE.
            const unsigned long long mask = std::stoull(line.substr(field.size() + 1), nullptr, 16);
            std::set<int> sigs;
            for (int s = 1; s < 32; ++s)
                if (mask & (1ULL << (s - 1))) sigs.insert(s);
            return sigs;
        }
        // Without this failure a missing line would look like an empty mask, and the checks for
        // emptiness would pass.
        ADD_FAILURE() << "no " << field << " in " << status;
        return {};
    }

    fake::Terminal terminal_;
    fake::Environment env_;
    ScreenModel screen_;
    fs::path dir_;
    fs::path script_;
};

volatile sig_atomic_t interrupts_seen = 0;
void note_signal(int) {
    interrupts_seen = interrupts_seen + 1;
}

// Ctrl+C in the editor must not end the program: the parent ignores SIGINT and SIGQUIT
// while the child runs and gets its own handlers back; the child starts with defaults,
// SIGPIPE included.
TEST_F(OutsideProgramTest, ChildRunsWithDefaultSignalsWhileTheParentIgnoresInterrupts) {
    struct sigaction mine {};
    mine.sa_handler = note_signal;
    struct sigaction old_int {};
    ::sigaction(SIGINT, &mine, &old_int);
    // An ignored signal stays ignored across exec, so the child would inherit this unless the
    // launcher resets it.
    auto* pipe_before = ::signal(SIGPIPE, SIG_IGN);

    interrupts_seen = 0;
    EXPECT_TRUE(run_outside_program({script_.string(), "popis.txt"}, terminal_, screen_));
    // The script has sent SIGINT to this process by now. An ignored signal is discarded and not
    // kept pending, so the handler does not run even after it is put back.
    EXPECT_EQ(interrupts_seen, 0);

    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, &note_signal);
    ::sigaction(SIGINT, &old_int, nullptr);
    ::signal(SIGPIPE, pipe_before);

    const std::string status = read_all(dir_ / "signals");
    EXPECT_THAT(signals_in(status, "SigIgn"), ::testing::IsEmpty());
    EXPECT_THAT(signals_in(status, "SigBlk"), ::testing::IsEmpty());
    EXPECT_EQ(terminal_.suspends, 1);
    EXPECT_EQ(terminal_.resumes, 1);
}

// Tries a path that does not exist, a name that is not on the path and a file that may not be
// executed. What counts is that each suspend is matched by a resume.
TEST_F(OutsideProgramTest, MissingProgramIsReportedAndTheTerminalTakenBack) {
    EXPECT_FALSE(run_outside_program({(dir_ / "nothing-here").string()}, terminal_, screen_));
    EXPECT_FALSE(run_outside_program({"trs-no-such-editor"}, terminal_, screen_));
    EXPECT_FALSE(run_outside_program({(dir_ / "not-a-program").string()}, terminal_, screen_));
    EXPECT_EQ(terminal_.suspends, terminal_.resumes);
}

TEST_F(OutsideProgramTest, OnPathFindsOnlyExecutableFiles) {
    EXPECT_TRUE(on_path(env_, "fake-editor"));
    EXPECT_FALSE(on_path(env_, "not-a-program"));
    EXPECT_FALSE(on_path(env_, "trs-no-such-editor"));
}

TEST_F(OutsideProgramTest, EditCommandRunsVisualWithItsArgumentsAndTheInstructions) {
    env_.vars["VISUAL"] = script_.string() + " -w";
    TableShell shell = make_outside_shell({screen_, terminal_, env_});
    shell.run("edit.com popis.txt");
    // The script prints one argument per line, which shows that "-w" from the setting arrives
    // separately and ahead of the file name.
    EXPECT_EQ(read_all(dir_ / "args"), "-w\npopis.txt\n");
    EXPECT_EQ(terminal_.resumes, 1);
    // Nothing but line ends may be left, so a successful editor run writes no message on the
    // screen.
    EXPECT_EQ(screen_.text().find_first_not_of('\n'), std::string::npos);
}

// Without an editor the interpreter's message stands at the cursor and the cursor moves
// to the next row; so it does for a command line that is not in the table.
TEST_F(OutsideProgramTest, WithoutAnEditorTheInterpreterSaysSo) {
    // With only the scratch directory on the path and the script deleted, none of the fallback
    // editors can be found.
    env_.vars["PATH"] = dir_.string();
    fs::remove(script_);
    TableShell shell = make_outside_shell({screen_, terminal_, env_});
    screen_.locate(7, 5);
    shell.run("edit.com popis.txt");
    // The cursor was put in column 5, hence the four blanks in front of the message.
    EXPECT_EQ(screen_.row_text(7), "    Bad command or file name");
    EXPECT_EQ(screen_.cursor_row(), 8);
    EXPECT_EQ(screen_.cursor_col(), 1);
    EXPECT_EQ(terminal_.suspends, 0);

    // This time an editor is named but cannot be started, and the outcome is the same message. The
    // two commands fill rows 8 and 9 because each message moves the cursor down one row.
    env_.vars["VISUAL"] = "trs-no-such-editor";
    shell.run("edit.com popis.txt");
    shell.run("format c:");
    EXPECT_EQ(screen_.row_text(8), "Bad command or file name");
    EXPECT_EQ(screen_.row_text(9), "Bad command or file name");
}

TEST_F(OutsideProgramTest, FontDriverRunsNothing) {
    TableShell shell = make_outside_shell({screen_, terminal_, env_});
    const auto before = screen_.generation();
    shell.run("vgacs.com /k");
    // An unchanged generation shows that the screen was not written to at all, which a comparison
    // of its text could miss.
    EXPECT_EQ(screen_.generation(), before);
    EXPECT_EQ(terminal_.suspends, 0);
}

}  // namespace
}  // namespace trs
