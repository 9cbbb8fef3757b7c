// The real trstest running the plotter tests in a pseudo-terminal: what reaches the device,
// the device faults that only a write can show, the movement functions and the tuning with
// its restart.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "program_runner.hpp"
#include "pty_session.hpp"

namespace trs::e2e {
namespace {

namespace fs = std::filesystem;

// Drives the real program through a pseudo-terminal and compares what it writes to its plotter
// device with expected bytes. The fixture keeps one session per test: start comes first,
// answer_question and run_menu_line lead from the machine-number question into a plotter test, and
// expect_end collects the exit status. Output is read back from plain files, either TRS in the
// session's directory or a path given in TRSTEST_DEVICE. Each step waits for its screen before the
// next key goes out, since program and test run side by side.
constexpr const char* kQuestion = "NAPIS CISLO STROJE : ? ";
constexpr const char* kPrepare = "PRIPRAV TRASOLIN A STISKNI LIBOVOLNOU KLAVESU !";

// A file that cannot be opened reads as an empty string, so a poll on it simply does not match
// yet.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Date today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

// Rows count from 1, which leaves 0 free to mean that the text is nowhere on the screen.
int row_with(const PtySession& s, const std::string& text) {
    for (int r = 1; r <= PtySession::kRows; ++r) {
        if (s.row_text(r).find(text) != std::string::npos) return r;
    }
    return 0;
}

// A directory of the test's own for device files that must exist before the program starts.
class Scratch {
  public:
    Scratch() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array. On
        // failure the constructor throws, and the destructor does not run for a half-made object.
        char tmpl[] = "/tmp/trs-e2e-dev-XXXXXX";
        if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
        path_ = tmpl;
    }
    ~Scratch() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

class PlotterTests : public ::testing::Test {
  protected:
    PtySession& start(std::vector<std::string> environment = {}) {
        // Added after the test's own variables, so it goes with every start of this fixture.
        environment.push_back("TRSTEST_AUDIO=off");
        session_ = std::make_unique<PtySession>(
            SessionOptions{{TRSTEST_BINARY}, std::move(environment), true});
        return *session_;
    }
    // A failed ASSERT leaves this helper but not the calling test, which then goes on to its own
    // next wait.
    void answer_question(PtySession& s) {
        ASSERT_TRUE(s.wait_for_text(20, 24, kQuestion)) << s.dump();
        s.type("1234");
        s.enter();
        ASSERT_TRUE(s.wait_for_text(6, 20, "Test 1 - test TRASOLINU K318")) << s.dump();
    }
    // Down `downs` times from line 1, Enter, then the preparation screen's key.
    void run_menu_line(PtySession& s, int downs) {
        for (int i = 0; i < downs; ++i) s.key(VTERM_KEY_DOWN);
        s.enter();
        ASSERT_TRUE(s.wait_for([&] { return row_with(s, kPrepare) != 0; })) << s.dump();
        s.type("x");
    }
    // Needs a session from start; a program still running when the wait gives up fails here with
    // its screen.
    void expect_end(int code) {
        const auto status = session_->wait_exit();
        ASSERT_TRUE(status) << "still running\n" << session_->dump();
        EXPECT_EQ(status->code, code);
        EXPECT_TRUE(session_->terminal_restored()) << session_->terminal_difference();
    }
    std::unique_ptr<PtySession> session_;
};

TEST_F(PlotterTests, Test2SendsTheSampleSheetAndRaisesTheOrder) {
    PtySession& s = start();
    answer_question(s);
    run_menu_line(s, 1);
    // the start tune plays in full first; then the sheet; then the menu with the order raised
    ASSERT_TRUE(s.wait_for(
        [&] { return s.text_at(4, 47, 19) == "Poradi vykresu : 2 " && s.text_at(7, 17, 1) == ">"; },
        20s))
        << s.dump();

    // The same run on the program's logic with fake devices gives the bytes to expect.
    fake::World w;
    // Both runs must see the same date for their streams to be comparable.
    w.clock.date = today();
    Context ctx{w.platform, w.screen};
    w.terminal.type_text("1234\r");
    w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);
    w.terminal.type("x");
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    const std::string trs = read_file(fs::path(s.directory()) / "TRS");
    // Comparing the sizes first gives a short hint; the EXPECT_TRUE below keeps both whole streams
    // out of a failure's output.
    EXPECT_EQ(trs.size(), w.devices.output.size());
    EXPECT_TRUE(trs == w.devices.output) << "the TRS file differs from the expected stream";
    EXPECT_EQ(trs.substr(0, 17), "IN;\r\nSI3,0,0,3;\r\n");
    s.key(VTERM_KEY_UP);
    s.key(VTERM_KEY_UP);  // 2 -> 1 -> 15
    s.enter();
    expect_end(0);
}

struct WriteFault {
    const char* device;
    const char* message;
};
class WriteFaults : public PlotterTests, public ::testing::WithParamInterface<WriteFault> {};

// These devices let the program get as far as the menu; the fault shows when the chosen test sends
// its first bytes.
TEST_P(WriteFaults, FirstWriteOfATestStopsTheProgram) {
    const WriteFault fault = GetParam();
    PtySession& s = start({std::string("TRSTEST_DEVICE=") + fault.device});
    answer_question(s);
    run_menu_line(s, 1);
    // Serves as a prefix for screen and stderr alike; the address after it is not compared.
    const std::string line = std::string(fault.message) + " in module TRSTEST  at address ";
    ASSERT_TRUE(
        s.wait_for([&] { return row_with(s, "Hit any key to return to system") != 0; }, 20s))
        << s.dump();
    EXPECT_NE(row_with(s, line), 0) << s.dump();
    s.type("x");
    expect_end(1);
    EXPECT_EQ(s.stderr_text().substr(0, line.size()), line);
}

INSTANTIATE_TEST_SUITE_P(Devices, WriteFaults,
                         ::testing::Values(WriteFault{"/dev/full", "Out of paper"},
                                           WriteFault{"/proc/version", "Device fault"}),
                         [](const ::testing::TestParamInfo<WriteFault>& param) {
                             // Test names allow no slashes, so the device path cannot serve. The
                             // index follows the order of the Values above.
                             return std::string(param.index == 0 ? "DevFull" : "ProcVersion");
                         });

TEST_F(PlotterTests, Test5PenDropRunsUntilAKey) {
    Scratch scratch;
    const fs::path capture = scratch.path() / "plotter";
    std::ofstream(capture).close();
    PtySession& s = start({"TRSTEST_DEVICE=" + capture.string()});
    answer_question(s);
    run_menu_line(s, 4);
    ASSERT_TRUE(s.wait_for_text(8, 29, ">  POHYB PISATKA", 20s)) << s.dump();
    s.key(VTERM_KEY_DOWN);
    s.key(VTERM_KEY_DOWN);
    s.enter();
    ASSERT_TRUE(s.wait_for_text(10, 32, "SKLOPENI PISATKA")) << s.dump();
    // Two pairs in a row show that the movement repeats and was not sent just once.
    ASSERT_TRUE(s.wait_for([&] {
        return read_file(capture).find("PD;PU;\r\nPD;PU;\r\n") != std::string::npos;
    })) << "the pen drop runs";
    s.type("k");
    ASSERT_TRUE(s.wait_for_text(12, 29, ">  SKLOPENI PISATKA")) << s.dump();
    const std::string out = read_file(capture);
    // The key ends the loop between pairs: the last PD;PU; is whole before BP; follows.
    ASSERT_TRUE(out.ends_with("PD;PU;\r\nBP;\r\n"))
        << out.substr(out.size() > 40 ? out.size() - 40 : 0);
    // rfind from position 0 can match at the very start alone, so this is a test for the prefix.
    EXPECT_EQ(out.rfind("IN;\r\nPA760,1700;\r\nPD;PU;\r\n", 0), 0u);
    s.signal(SIGTERM);
    expect_end(128 + SIGTERM);
}

TEST_F(PlotterTests, Test6WritesNinetyAndStartsAfresh) {
    PtySession& s = start();
    // The session's directory is known after start, so the driver file is copied in then, before
    // Test 6 is chosen.
    fs::copy_file(fs::path(TRSTEST_SOURCE_DIR) / "data" / "trsdrv.bin",
                  fs::path(s.directory()) / "trsdrv.bin");
    answer_question(s);
    run_menu_line(s, 5);
    // The value stands on the screen twice, in decimal and in hex: 125 is 7D.
    ASSERT_TRUE(s.wait_for(
        [&] {
            return s.text_at(23, 23, 28) == "puvodni hodnota          125" &&
                   s.text_at(23, 59, 2) == "7D";
        },
        20s))
        << s.dump();
    s.key(VTERM_KEY_DOWN);
    s.enter();
    ASSERT_TRUE(s.wait_for_text(24, 26, "nova hodnota")) << s.dump();
    for (int i = 0; i < 35; ++i) s.key(VTERM_KEY_DOWN);  // 125 cycles down to 90
    ASSERT_TRUE(s.wait_for_text(24, 65, "486DX/33")) << s.dump();
    s.enter();
    // a fresh start: the question again, the driver file holds 90
    ASSERT_TRUE(s.wait_for_text(20, 24, kQuestion, 10s)) << s.dump();
    const std::string driver = read_file(fs::path(s.directory()) / "trsdrv.bin");
    // Guards the two reads below, the last of which is at index 266.
    ASSERT_GE(driver.size(), 267u);
    // The cast keeps a value above 127 from comparing as negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(driver[265]), 90);
    EXPECT_EQ(static_cast<unsigned char>(driver[266]), 0);
    s.type("1234");
    s.enter();
    ASSERT_TRUE(s.wait_for_text(6, 20, "Test 1 - test TRASOLINU K318")) << s.dump();
    run_menu_line(s, 5);
    // 90 is 5A in hex. The text is 27 columns wide here, against 28 for 125, because the number
    // has one digit fewer.
    ASSERT_TRUE(s.wait_for(
        [&] {
            return s.text_at(23, 23, 27) == "puvodni hodnota          90" &&
                   s.text_at(23, 59, 2) == "5A";
        },
        20s))
        << s.dump();
    s.key(VTERM_KEY_UP);
    s.enter();  // KONEC
    ASSERT_TRUE(s.wait_for_text(12, 17, ">", 20s)) << s.dump();
    s.key(VTERM_KEY_PAGEDOWN);
    s.key(VTERM_KEY_PAGEDOWN);
    s.enter();
    expect_end(0);
}

}  // namespace
}  // namespace trs::e2e
