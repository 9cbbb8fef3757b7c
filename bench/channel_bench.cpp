// The plotter channel against plain writes: a large batch of mixed statements rendered and
// sent to /dev/null through the channel, against the same bytes, rendered beforehand, written
// with one write per statement. Goal: the channel takes at most 1.15 times as long.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/environment.hpp"
#include "platform/file_device.hpp"
#include "plotter/channel.hpp"
#include "plotter/statement.hpp"

namespace {

using namespace trs;

constexpr int kStatements = 200'000;
// Noise from the machine only ever adds time: the fastest of many rounds is the figure.
constexpr int kRounds = 15;
constexpr double kGoal = 1.15;

// The real device on /dev/null, without the driver's pacing: what is measured is the
// channel's own cost.
class NullDevices : public DeviceOpener {
  public:
    std::unique_ptr<PlotterDevice> open_plotter(std::string_view) override {
        const int fd = ::open("/dev/null", O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot open /dev/null");
        return std::make_unique<FileDevice>(fd);
    }
};

// The baseline: one write per statement on a descriptor of its own.
class PlainWriter {
  public:
    PlainWriter() : fd_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("cannot open /dev/null");
    }
    ~PlainWriter() { ::close(fd_); }
    void write(const std::string& bytes) const {
        if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("short write");
        }
    }

  private:
    int fd_;
};

// The mix of a drawing: moves with fractions, labels, zoned number pairs, integers, open
// lines. `Sink` is a channel or a renderer collecting each statement's bytes.
template <typename Sink>
void send_batch(Sink&& send) {
    for (int i = 0; i < kStatements; ++i) {
        const float x = static_cast<float>(i % 1500) * 7.25f;
        const float y = 10000.0f - static_cast<float>(i % 977) * 3.5f;
        const auto n = static_cast<std::int16_t>(i % 30000 - 15000);
        switch (i % 7) {
            case 0:
                send({"PA PU ", num(x), ",", num(y), ";"});
                break;
            case 1:
                send({"PD ", num(x + 0.5f), ",", num(y - 0.25f), ";"});
                break;
            case 2:
                send({"LB", "Rychlost kresleni =", num(x / 3.0f), "mm/s", "\r"});
                break;
            case 3:
                send({num(x), zone, num(y), zone, integer(n)});
                break;
            case 4:
                send({"SI ", num(.25f), ",", num(.4f), ";", trs::open});
                break;
            case 5:
                send({"LB", integer(n), trs::open});
                break;
            default:
                send({"CI ", num(150), ";"});
                break;
        }
    }
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    // The bytes of every statement, rendered once with the same column count.
    std::vector<std::string> bytes;
    bytes.reserve(kStatements);
    StatementRenderer renderer;
    std::size_t total = 0;
    send_batch([&](Statement s) {
        std::string out;
        renderer.render(s, out);
        total += out.size();
        bytes.push_back(std::move(out));
    });

    NullDevices opener;
    const PlainWriter plain;
    std::vector<double> channel_times, plain_times, render_times;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        PlotterChannel channel;
        channel.open(opener);
        send_batch([&](Statement s) { channel.send(s); });
        channel.close();
        channel_times.push_back(seconds_since(start));

        start = std::chrono::steady_clock::now();
        for (const std::string& b : bytes) plain.write(b);
        plain_times.push_back(seconds_since(start));

        // Rendering alone, to tell where the time of the channel goes.
        start = std::chrono::steady_clock::now();
        StatementRenderer r;
        std::string out;
        send_batch([&](Statement s) {
            out.clear();
            r.render(s, out);
        });
        render_times.push_back(seconds_since(start));
    }
    std::sort(channel_times.begin(), channel_times.end());
    std::sort(plain_times.begin(), plain_times.end());
    std::sort(render_times.begin(), render_times.end());
    const double render_s = render_times.front();
    const double channel_s = channel_times.front();
    const double plain_s = plain_times.front();
    const double ratio = channel_s / plain_s;

    std::printf("channel: %d statements, %zu bytes to /dev/null (fastest of %d rounds)\n",
                kStatements, total, kRounds);
    std::printf("  through the channel  %8.2f ms  (%.0f ns a statement)\n", channel_s * 1e3,
                channel_s * 1e9 / kStatements);
    std::printf("  precomputed writes   %8.2f ms  (%.0f ns a statement)\n", plain_s * 1e3,
                plain_s * 1e9 / kStatements);
    std::printf("  rendering alone      %8.2f ms  (%.0f ns a statement)\n", render_s * 1e3,
                render_s * 1e9 / kStatements);
    std::printf("  ratio %.3f, goal at most %.2f: %s\n", ratio, kGoal,
                ratio <= kGoal ? "met" : "MISSED");
    return ratio <= kGoal ? 0 : 1;
}
