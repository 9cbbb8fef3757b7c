// Test 2 and the copy of a prepared drawing, on the program's logic with the speaker silent
// and no waiting, against a real device on /dev/null.
// Goals: Test 2 takes at most 1.15 times as long as writing its statements, rendered
// beforehand, one write each; the copy of shuttle1.trs moves at least 200 MB/s.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes.hpp"
#include "frame/commands.hpp"
#include "frame/entries.hpp"
#include "platform/file_device.hpp"
#include "platform/system_files.hpp"
#include "program_runner.hpp"
#include "tests/tests.hpp"

namespace {

using namespace trs;

constexpr int kRounds = 30;  // the fastest round is the figure: noise only adds time

int open_null() {
    const int fd = ::open("/dev/null", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open /dev/null");
    return fd;
}

// /dev/null behind the real device, timed from the first statement it receives to the end of
// the last: the drawing's own statements, not the preparation screen or the menu around them.
class NullDevices : public DeviceOpener {
  public:
    class Device : public PlotterDevice {
      public:
        Device(NullDevices& owner) : owner_(owner), file_(open_null()) {}
        void write(std::string_view bytes) override {
            if (!owner_.first) owner_.first = std::chrono::steady_clock::now();
            file_.write(bytes);
            owner_.last = std::chrono::steady_clock::now();
        }
        void close() override { file_.close(); }

      private:
        NullDevices& owner_;
        FileDevice file_;
    };
    std::unique_ptr<PlotterDevice> open_plotter(std::string_view) override {
        first.reset();
        return std::make_unique<Device>(*this);
    }
    std::optional<std::chrono::steady_clock::time_point> first;
    std::chrono::steady_clock::time_point last;
};

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A program that has answered its question and waits in the menu, on a device of `devices`.
struct Program {
    explicit Program(DeviceOpener& devices) {
        platform.emplace(Platform{w.terminal, devices, w.shell, w.clock, w.environment, w.rng,
                                  w.speaker, files});
        ctx = std::make_unique<Context>(*platform, w.screen);
        w.terminal.type("\r");
        fake::run_entries(*ctx, start_up);
    }
    fake::World w;
    SystemFiles files;
    std::optional<Platform> platform;
    std::unique_ptr<Context> ctx;
};

void run_test2(DeviceOpener& devices) {
    Program p(devices);
    p.w.terminal.type("x");
    fake::run_entries(*p.ctx, test_sample_drawing);
}

}  // namespace

int main() {
    bool met = true;

    // The statements of Test 2 as the device receives them.
    fake::Devices recorder;
    run_test2(recorder);
    const std::vector<std::string> statements = recorder.writes;

    NullDevices null_devices;
    const int fd = open_null();
    std::vector<double> test_times, plain_times;
    for (int round = 0; round < kRounds; ++round) {
        run_test2(null_devices);
        test_times.push_back(seconds(null_devices.last - *null_devices.first));
        // The same clock readings around each write as the timed device takes.
        std::optional<std::chrono::steady_clock::time_point> first;
        std::chrono::steady_clock::time_point last;
        for (const std::string& s : statements) {
            if (!first) first = std::chrono::steady_clock::now();
            if (::write(fd, s.data(), s.size()) != static_cast<ssize_t>(s.size())) return 2;
            last = std::chrono::steady_clock::now();
        }
        plain_times.push_back(seconds(last - *first));
    }
    ::close(fd);
    const double test_s = *std::min_element(test_times.begin(), test_times.end());
    const double plain_s = *std::min_element(plain_times.begin(), plain_times.end());
    const double ratio = test_s / plain_s;
    std::printf("Test 2: %zu statements to /dev/null (fastest of %d rounds)\n", statements.size(),
                kRounds);
    std::printf("  the test's statements %8.3f ms\n", test_s * 1e3);
    std::printf("  precomputed writes    %8.3f ms\n", plain_s * 1e3);
    std::printf("  ratio %.3f, goal at most 1.15: %s\n", ratio, ratio <= 1.15 ? "met" : "MISSED");
    met = met && ratio <= 1.15;

    // The copy reads the file from the working directory, as the interpreter's copy does.
    std::filesystem::current_path(std::filesystem::path(TRSTEST_SOURCE_DIR) / "data");
    const auto size = std::filesystem::file_size("shuttle1.trs");
    std::vector<double> copy_times;
    for (int round = 0; round < kRounds; ++round) {
        Program p(null_devices);
        const auto start = std::chrono::steady_clock::now();
        run_command(*p.ctx, "copy shuttle1.trs trs");
        copy_times.push_back(seconds(std::chrono::steady_clock::now() - start));
    }
    const double copy_s = *std::min_element(copy_times.begin(), copy_times.end());
    const double rate = static_cast<double>(size) / copy_s / 1e6;
    std::printf("copy of shuttle1.trs: %ju bytes in %.3f ms, %.0f MB/s, goal at least 200: %s\n",
                static_cast<std::uintmax_t>(size), copy_s * 1e3, rate,
                rate >= 200 ? "met" : "MISSED");
    met = met && rate >= 200;
    return met ? 0 : 1;
}
