// The driver's pacing through a real device path: 10 000 bytes at the delivered constant 125
// to /dev/null. Goals: within 2 % of the nominal time (10 000 x 1.048 ms), and at most 5 % of
// one core busy meanwhile.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/file_device.hpp"

namespace {

class DeviceSetting : public trs::Environment {
  public:
    std::optional<std::string> get(std::string_view name) override {
        if (name == "TRSTEST_DEVICE") return "/dev/null";
        return std::nullopt;
    }
};

double cpu_seconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
    DeviceSetting setting;
    // No driver file in reach: the delivered constant.
    trs::FileDeviceOpener opener(setting, nullptr, "/nonexistent/trsdrv.bin");
    auto device = opener.open_plotter("TRS");
    const std::string statement = "PA 1234 567 PD;\r\n";  // 17 bytes, as a drawing sends them
    constexpr int kBytes = 10'000;
    const double nominal =
        kBytes * static_cast<double>(trs::pause_after_byte_ns(opener.transfer_constant())) / 1e9;

    const double cpu_before = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    int sent = 0;
    while (sent < kBytes) {
        const auto n =
            std::min<std::size_t>(statement.size(), static_cast<std::size_t>(kBytes - sent));
        device->write(std::string_view(statement).substr(0, n));
        sent += static_cast<int>(n);
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = (cpu_seconds() - cpu_before) / elapsed * 100.0;
    const double error = (elapsed - nominal) / nominal * 100.0;

    std::printf("pacing at c = %d: %d bytes in %.3f s, nominal %.3f s, off by %+.2f %%\n",
                opener.transfer_constant(), kBytes, elapsed, nominal, error);
    std::printf("  goal within 2 %%: %s\n", std::fabs(error) <= 2.0 ? "met" : "MISSED");
    std::printf("  processor %.2f %% of one core, goal at most 5 %%: %s\n", cpu,
                cpu <= 5.0 ? "met" : "MISSED");
    return std::fabs(error) <= 2.0 && cpu <= 5.0 ? 0 : 1;
}
