#include "platform/file_device.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fakes.hpp"
#include "platform/errors.hpp"

namespace trs {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the PlatformError that `action` throws, or "" when it throws none.
template <class F>
std::string failure_of(F&& action) {
    try {
        action();
    } catch (const PlatformError& e) {
        return e.what();
    }
    return {};
}

// A scratch directory that is also the working directory, where the default TRS file lives.
class FileDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/trs-device-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_cwd_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_cwd_);
        fs::remove_all(dir_);
    }

    std::unique_ptr<PlotterDevice> open_with(const std::string& setting) {
        env_.vars["TRSTEST_DEVICE"] = setting;
        FileDeviceOpener opener(env_, &pace_clock_);
        return opener.open_plotter("TRS");
    }

    fake::Environment env_;
    fake::PaceClock pace_clock_;  // the driver's pacing takes no real time here
    fs::path dir_;
    fs::path old_cwd_;
};

// Every byte value, line ends untranslated.
const std::string kAllBytes = [] {
    std::string s = "IN;\r\nPA 0 0;\r\n";
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}();

TEST_F(FileDeviceTest, DefaultTrsFileIsEmptiedAndReceivesTheExactBytes) {
    std::ofstream(dir_ / "TRS") << "an earlier run's drawing";
    FileDeviceOpener opener(env_);
    auto device = opener.open_plotter("TRS");
    EXPECT_EQ(read_all(dir_ / "TRS"), "");
    device->write(kAllBytes);
    device->write("SP;");
    device->close();
    EXPECT_EQ(read_all(dir_ / "TRS"), kAllBytes + "SP;");
}

TEST_F(FileDeviceTest, DefaultTrsFileIsCreated) {
    FileDeviceOpener opener(env_);
    opener.open_plotter("TRS")->write("IN;");
    EXPECT_EQ(read_all(dir_ / "TRS"), "IN;");
}

TEST_F(FileDeviceTest, SettingNamesAFileThatIsEmptiedButNeverCreated) {
    const fs::path capture = dir_ / "capture";
    EXPECT_EQ(failure_of([&] { open_with(capture.string()); }), "Device unavailable");
    EXPECT_FALSE(fs::exists(capture));

    std::ofstream(capture) << "old";
    open_with(capture.string())->write("IN;");
    EXPECT_EQ(read_all(capture), "IN;");
    EXPECT_FALSE(fs::exists(dir_ / "TRS"));
}

// Write-through: the bytes are in the FIFO when write returns; a reader that goes away turns
// the next write into an error, not a SIGPIPE.
TEST_F(FileDeviceTest, FifoGetsEveryByteAtOnceAndReportsAVanishedReader) {
    const fs::path fifo = dir_ / "lp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto device = open_with(fifo.string());

    device->write(kAllBytes);
    std::string got(kAllBytes.size() + 1, '\0');
    ASSERT_EQ(::read(reader, got.data(), got.size()), static_cast<ssize_t>(kAllBytes.size()));
    got.resize(kAllBytes.size());
    EXPECT_EQ(got, kAllBytes);

    ::close(reader);
    auto* old_pipe = ::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(failure_of([&] { device->write("PU;"); }), "Device I/O error");
    ::signal(SIGPIPE, old_pipe);
}

// What Linux reports on real paths, through open and write.
struct RealPathCase {
    const char* path;
    const char* message;
};

class RealPathTest : public FileDeviceTest, public ::testing::WithParamInterface<RealPathCase> {};

TEST_P(RealPathTest, ReportsTheInterpreterMessage) {
    const std::string path = GetParam().path;
    const std::string expected = GetParam().message;
    if (expected != "Device unavailable" && !fs::exists(path)) GTEST_SKIP() << path << " absent";
    EXPECT_EQ(failure_of([&] { open_with(path)->write("IN;\r\n"); }), expected);
}

INSTANTIATE_TEST_SUITE_P(Linux, RealPathTest,
                         ::testing::Values(RealPathCase{"/dev/full", "Out of paper"},
                                           // read-only even for root
                                           RealPathCase{"/sys/kernel/notes", "Permission denied"},
                                           // the kernel refuses writes to it with EIO
                                           RealPathCase{"/proc/version", "Device fault"},
                                           RealPathCase{"/missing-trs-dir/lp0",
                                                        "Device unavailable"},
                                           RealPathCase{"/dev/null/lp0", "Device unavailable"}));

}  // namespace
}  // namespace trs
