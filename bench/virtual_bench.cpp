// The virtual device against the mechanics model: a drawing fed through the device, behind
// the driver at the delivered constant, in fake time, against the model's own estimate for
// the same bytes (what trsview prints). What the device adds is the driver's pace that the
// plotter cannot hide behind its movements. Goal: at most 2 %. The drawings: Test 1 and
// Test 2 as the program sends them, and the two prepared shuttle drawings in the copy
// command's 1 KB chunks.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "platform/hershey_font.hpp"
#include "platform/trsview.hpp"
#include "platform/virtual_device.hpp"
#include "program_runner.hpp"

namespace {

using namespace trs;

// The virtual device, keeping a copy of every byte it is given.
class RecordingDevice : public PlotterDevice {
  public:
    RecordingDevice(fake::SharedClock& clock, const vplot::StrokeFont* font)
        : start_ns(clock.ns), device(clock, kDeliveredTransferConstant, {}, font) {}
    void write(std::string_view bytes) override {
        bytes_.append(bytes);
        device.write(bytes);
    }
    void close() override { device.close(); }
    std::int64_t start_ns;
    VirtualDevice device;
    std::string bytes_;
};

struct Result {
    double device_seconds;
    double model_seconds;
};

Result compare(RecordingDevice& d, const vplot::StrokeFont* font) {
    d.close();
    const double through = static_cast<double>(d.device.plotter().busy_until() - d.start_ns) / 1e9;
    return {through, render_commands({d.bytes_}, font).statistics.seconds};
}

Result program_test(int downs, const vplot::StrokeFont* font) {
    fake::SharedClock clock;
    RecordingDevice* device = nullptr;
    class Opener : public DeviceOpener {
      public:
        Opener(fake::SharedClock& c, const vplot::StrokeFont* f, RecordingDevice*& d)
            : c_(c), f_(f), d_(d) {}
        std::unique_ptr<PlotterDevice> open_plotter(std::string_view) override {
            auto d = std::make_unique<RecordingDevice>(c_, f_);
            d_ = d.get();
            return d;
        }

      private:
        fake::SharedClock& c_;
        const vplot::StrokeFont* f_;
        RecordingDevice*& d_;
    } opener(clock, font, device);
    fake::Terminal terminal;
    fake::Shell shell;
    fake::Environment environment;
    fake::Random rng;
    std::string none;
    fake::Speaker speaker{none};
    fake::Files files;
    ScreenModel screen;
    Platform platform{terminal, opener, shell, clock, environment, rng, speaker, files};
    Context ctx{platform, screen};
    terminal.type_text("1234\r");
    for (int i = 0; i < downs; ++i) terminal.type(fake::down());
    terminal.type(fake::kEnter);
    terminal.type("x");
    fake::run_entries(ctx, start_up);
    return compare(*device, font);
}

Result copied_file(const std::string& name, const vplot::StrokeFont* font) {
    std::ifstream in(std::filesystem::path(TRSTEST_SOURCE_DIR) / "data" / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fake::SharedClock clock;
    RecordingDevice d(clock, font);
    for (std::size_t i = 0; i < bytes.size(); i += 1024) {
        d.write(std::string_view(bytes).substr(i, 1024));
    }
    return compare(d, font);
}

}  // namespace

int main() {
    const auto font = load_hershey_font();
    struct Row {
        const char* name;
        Result r;
    };
    const Row rows[] = {{"Test 1", program_test(0, font.get())},
                        {"Test 2", program_test(1, font.get())},
                        {"columb74.trs", copied_file("columb74.trs", font.get())},
                        {"shuttle1.trs", copied_file("shuttle1.trs", font.get())}};
    bool met = true;
    std::printf("virtual device at c = 125 against the mechanics model, simulated time:\n");
    for (const Row& row : rows) {
        const double added = (row.r.device_seconds / row.r.model_seconds - 1.0) * 100.0;
        const bool ok = added <= 2.0;
        met = met && ok;
        std::printf(
            "  %-13s device %8.1f s, model %8.1f s, added %+5.2f %%  goal at most 2 %%: %s\n",
            row.name, row.r.device_seconds, row.r.model_seconds, added, ok ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
