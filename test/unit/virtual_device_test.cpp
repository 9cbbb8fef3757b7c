// The virtual K318 behind the device: Test 1 and the tuning drawing run by the program on a
// fake clock that the stopwatch and the driver share, and the sheet pictures.
#include "platform/virtual_device.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "platform/file_device.hpp"
#include "platform/hershey_font.hpp"
#include "program_runner.hpp"

namespace trs {
namespace {

namespace fs = std::filesystem;

const vplot::StrokeFont* plotter_font() {
    static const auto font = load_hershey_font();
    return font.get();
}

// The program on the fakes, with the virtual plotter behind its channel.
struct VirtualWorld {
    class Opener : public DeviceOpener {
      public:
        explicit Opener(VirtualWorld& w) : w_(w) {}
        std::unique_ptr<PlotterDevice> open_plotter(std::string_view) override {
            auto d =
                std::make_unique<VirtualDevice>(w_.clock, w_.constant, w_.options, plotter_font());
            w_.device = d.get();
            return d;
        }

      private:
        VirtualWorld& w_;
    };

    explicit VirtualWorld(std::int16_t transfer_constant) : constant(transfer_constant) {}

    // Start-up with a machine number, then `keys`; runs until the script is over.
    void run(const std::vector<std::string>& keys) {
        terminal.type_text("1234\r");
        for (const auto& k : keys) terminal.type(k);
        ASSERT_FALSE(fake::run_entries(ctx, start_up));
    }

    std::int16_t constant;
    VirtualDeviceOptions options;
    VirtualDevice* device = nullptr;
    fake::SharedClock clock;
    Opener opener{*this};
    fake::Terminal terminal;
    fake::Shell shell;
    fake::Environment environment;
    fake::Random rng;
    std::string no_output;
    fake::Speaker speaker{no_output};
    fake::Files files;
    ScreenModel screen;
    Platform platform{terminal, opener, shell, clock, environment, rng, speaker, files};
    Context ctx{platform, screen};  // holds the channel, and with it the device
};

// The number after "= " in the label that starts with `caption`.
double figure(const std::vector<std::string>& labels, const std::string& caption) {
    for (const auto& l : labels) {
        if (l.rfind(caption, 0) == 0) return std::stod(l.substr(l.find("= ") + 2));
    }
    ADD_FAILURE() << "no label " << caption;
    return 0.0;
}

// The model's own time for `commands`, drawn from a plotter just initialised.
double model_seconds(std::string_view commands, const vplot::MechanicsParameters& p) {
    vplot::Mechanics m(p);
    vplot::Interpreter in(m, plotter_font());
    in.feed(commands);
    in.finish();
    return m.seconds();
}

struct Test1Case {
    const char* name;
    std::int16_t constant;
    std::int64_t latch_bytes_per_second;
    bool lift_exact;
};

// Test 1 run by the program: its stopwatch reads the simulated plotter. Behind the delivered
// constant the driver's pace (about 1 ms a byte) is part of every stretch as on a real
// plotter: the drawing and writing speeds stay within 1 %, while the two pen-lift runs send
// different amounts of text, so only a driver and port of no measurable pace leave the
// pen-lift figure to the mechanics alone.
class Test1OnTheModel : public ::testing::TestWithParam<Test1Case> {};

TEST_P(Test1OnTheModel, FiguresAreTheModelsParameters) {
    const Test1Case c = GetParam();
    VirtualWorld w(c.constant);
    w.options.plotter.transfer.latch_bytes_per_second = c.latch_bytes_per_second;
    w.run({fake::kEnter, "x"});
    ASSERT_NE(w.device, nullptr);
    const auto& mech = w.device->plotter().mechanics();
    const auto& p = mech.parameters();
    const auto& labels = mech.statistics().labels;
    EXPECT_EQ(w.device->plotter().lost_bytes(), 0);

    EXPECT_NEAR(figure(labels, "Rychlost kresby"), p.pen_down_cm_per_s, 0.01 * p.pen_down_cm_per_s);

    // The timed test line: 57 characters in the cell of a = 4, from where its PU left the pen.
    std::string line = "SI 4 0 0 4 PU 50 1860 ";
    const double before = model_seconds(line, p);
    line += "LB";
    for (int code = 33; code <= 89; ++code) line.push_back(static_cast<char>(code));
    line += "\r";
    const double writing = 57.0 / (model_seconds(line, p) - before);
    EXPECT_NEAR(figure(labels, "Rychlost psan"), writing, 0.01 * writing);

    if (!c.lift_exact) return;
    // Test 1 takes the difference of its two runs for 100 pen movements, and the model shows
    // what that method gives on a plotter of these parameters: the first run lowers and lifts
    // the pen once, the second 50 times each (49 pairs more); the second run goes 750 of its
    // 1500 units with the pen up; and each run begins with the pen-up move that its opening
    // PU commanded just before the stopwatch was read, 534.3 units from the second cross's
    // end (50, 1480) to (0, 2012), 2370.9 from (1500, 2012) to (0, 176).
    const double up = p.pen_up_cm_per_s * vplot::kUnitsPerCm;
    const double down = p.pen_down_cm_per_s * vplot::kUnitsPerCm;
    const double difference = 49.0 * (p.pen_lift_ms + p.pen_drop_ms) / 1000.0 +
                              (2370.9 - 534.3 + 750.0) / up - 750.0 / down;
    EXPECT_NEAR(figure(labels, "Doba zdvihu"), 10.0 * difference, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Test1OnTheModel,
                         ::testing::Values(Test1Case{"delivered", 125, 1000, false},
                                           Test1Case{"immediate", 255, 1'000'000'000, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The tuning drawing of Test 6 at a constant: what the plotter drew and how many bytes the
// port lost.
struct TuningResult {
    double pen_down_cm;
    std::vector<std::string> labels;
    std::int64_t lost;
};

TuningResult tuning_drawing(int constant) {
    VirtualWorld w(static_cast<std::int16_t>(constant));
    std::vector<std::string> keys(5, fake::down());  // menu line 7
    keys.insert(keys.end(), {fake::kEnter, "x", fake::kEnter});
    w.run(keys);
    if (w.device == nullptr) return {};
    const auto& stats = w.device->plotter().mechanics().statistics();
    return {stats.pen_down_cm, stats.labels, w.device->plotter().lost_bytes()};
}

TEST(VirtualDevice, TuningDrawingIsCleanUpToTheLatchRateAndDamagedAbove) {
    const TuningResult reference = tuning_drawing(kDeliveredTransferConstant);
    EXPECT_EQ(reference.lost, 0);
    ASSERT_EQ(reference.labels.size(), 25u);  // 23 ray numbers and the two result lines
    for (const int c : {100, 128, 131}) {
        const TuningResult r = tuning_drawing(c);
        EXPECT_EQ(r.lost, 0) << c;
        EXPECT_DOUBLE_EQ(r.pen_down_cm, reference.pen_down_cm) << c;
        EXPECT_EQ(r.labels, reference.labels) << c;
    }
    std::int64_t previous_loss = 0;
    for (const int c : {132, 135, 150}) {
        const TuningResult r = tuning_drawing(c);
        EXPECT_GT(r.lost, previous_loss) << c;  // the higher, the worse
        EXPECT_NE(r.pen_down_cm, reference.pen_down_cm) << c;
        previous_loss = r.lost;
        const TuningResult again = tuning_drawing(c);
        EXPECT_EQ(again.lost, r.lost) << c;
        EXPECT_EQ(again.pen_down_cm, r.pen_down_cm) << c;
    }
}

// Bytes at the pace of a constant, counted against the port's looks.
TEST(PortLatch, LosesTheOverwrittenByteOnlyWhenThePaceBeatsTheLatch) {
    struct Case {
        std::int16_t constant;
        int lost_per_1000;
    };
    for (const Case c : {Case{125, 0}, Case{131, 0}, Case{132, 8}, Case{135, 32}, Case{150, 152}}) {
        const vplot::PortLatch latch({1000}, 0);
        const std::int64_t pause = pause_after_byte_ns(c.constant);
        int lost = 0;
        for (std::int64_t i = 1; i <= 1000; ++i) {
            if (latch.overwrites(123'456 + (i - 1) * pause, 123'456 + i * pause)) ++lost;
        }
        EXPECT_NEAR(lost, c.lost_per_1000, 1) << c.constant;
    }
}

class SheetFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/trs-sheets-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
    fake::PaceClock clock_;
};

TEST_F(SheetFiles, EverySheetFromItsInOnAfterTheHighestNumberPresent) {
    std::ofstream(dir_ / "sheet-004.svg") << "an earlier run's sheet";
    VirtualDeviceOptions options;
    options.sheet_directory = dir_.string();
    VirtualDevice device(clock_, kDeliveredTransferConstant, options, nullptr);
    device.write("IN;PA0,0;PD800,0,800,800;PU;\r\n");
    // The second sheet's drawing takes seconds: the first sheet's picture is out by then, and
    // the growing one is refreshed while it is drawn.
    device.write("IN;PA0,0;PD0,1600;\r\n");
    EXPECT_NE(read("sheet-005.svg").find("<polyline points=\"0,0 800,0 800,800\"/>"),
              std::string::npos);
    EXPECT_NE(read("sheet-006.svg").find("<polyline"), std::string::npos);
    device.write("PD1600,1600;\r\nIN;");  // IN on a blank sheet does not start another
    device.close();
    EXPECT_NE(read("sheet-006.svg").find("<polyline points=\"0,0 0,1600 1600,1600\"/>"),
              std::string::npos);
    EXPECT_EQ(read("sheet-004.svg"), "an earlier run's sheet");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"sheet-004.svg", "sheet-005.svg", "sheet-006.svg"}));
}

// TRSTEST_DEVICE=virtual:DIR: the driver installed with the constant of its file.
TEST_F(SheetFiles, SettingBuildsTheVirtualPlotterBehindTheDriver) {
    std::string driver(kDriverRecordLength, '\0');
    for (const int c : {125, 150}) {
        driver[kTransferConstantOffset] = static_cast<char>(c);
        std::ofstream(dir_ / "trsdrv.bin", std::ios::binary) << driver;
        fake::Environment env;
        env.vars["TRSTEST_DEVICE"] = "virtual:" + dir_.string();
        FileDeviceOpener opener(env, &clock_, (dir_ / "trsdrv.bin").string());
        auto device = opener.open_plotter("TRS");
        auto* v = dynamic_cast<VirtualDevice*>(device.get());
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < 20; ++i) device->write("PU 1234.567 890.1234 PD 4321.765 98.765 ;\r\n");
        EXPECT_EQ(v->plotter().lost_bytes() > 0, c == 150) << c;
        device->close();
    }
    EXPECT_TRUE(fs::exists(dir_ / "sheet-001.svg"));
    EXPECT_EQ(virtual_sheet_directory("virtual"), ".");
    EXPECT_EQ(virtual_sheet_directory("/dev/usb/lp0"), std::nullopt);
}

}  // namespace
}  // namespace trs
