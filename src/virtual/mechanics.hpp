// The mechanics of the simulated K318: how long the plotter takes to carry out what the
// interpreter derives from the command text, and what it did meanwhile. A PlotSink, so the
// viewer and the virtual device time a drawing on the very events that draw it.
//
// Timing rules
// - A move with the pen up runs at the pen-up speed, one with the pen down at the pen-down
//   speed, along the straight line (both motors are interpolated). There is no acceleration:
//   the plotter of these speeds reaches them within a step or two.
// - Lowering the pen takes the drop time, lifting it the lift time; the pen stands meanwhile.
// - IN lifts the pen (when it is down) and returns it to the origin at the pen-up speed.
// - Labels are drawn by the plotter's character generator at its own pace: each stroke of a
//   character (the pen lowered, one polyline drawn, the pen lifted) takes the stroke time
//   whatever its size, and the pen changes inside a label cost nothing beyond it; the moves
//   between strokes and on to the next character run at the pen-up speed.
// - A beep takes no time.
//
// The defaults are those of a slow A4 plotter of the K318's kind, chosen so that the program's
// drawing tests take about the time their preparation screens announce; see
// MechanicsParameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "virtual/plot_sink.hpp"

namespace trs::vplot {

inline constexpr double kUnitsPerCm = 80.0;

// The defaults are set by the announced times: Test 1 draws 2169 cm with the pen down outside
// its labels, travels 817 cm with it up and draws 1068 character strokes; Test 2 875 cm, 330
// cm and 237 strokes. 4 cm/s, 14 cm/s and 150 ms a stroke give Test 1 12 min 45 s ("12 min
// 50 s" announced) and Test 2 4 min 39 s ("4 min 40 s"), and a writing speed of 5 to 7
// characters a second, as slow drum plotters of the kind wrote.
struct MechanicsParameters {
    // Pen-down (drawing) speed. Test 1 measures it as "Rychlost kresby".
    double pen_down_cm_per_s = 4.0;
    // Pen-up (travel) speed.
    double pen_up_cm_per_s = 14.0;
    // Time to lift and to lower the pen. Test 1's pen-lift figure is meant to show their
    // mean; its method adds travel and the driver's pace to it (see virtual_device_test).
    double pen_lift_ms = 25.0;
    double pen_drop_ms = 25.0;
    // Time of one drawn stroke of a character (a polyline of the glyph).
    double stroke_ms = 150.0;
    // The plotter's input buffer. A byte stays in it until the plotter has finished with it:
    // read, and the movement it completes carried out. Within a line the plotter reads ahead
    // while it draws, so the driver's pace hides behind the movements; a line end (CR or LF)
    // it takes only once it has carried out everything before it. So a statement's write
    // returns when the statement has been drawn, and Test 1's stopwatch times the drawing,
    // not the buffer.
    int buffer_bytes = 32;
};

struct PlotStatistics {
    double seconds = 0.0;      // the simulated plotting time
    double pen_down_cm = 0.0;  // travel with the pen down, labels included
    double pen_up_cm = 0.0;    // travel with the pen up, labels included
    std::int64_t pen_lifts = 0;
    std::int64_t sheets = 0;  // IN commands
    std::int64_t beeps = 0;
    std::vector<std::string> labels;  // the labels drawn, in order, as drawn (UTF-8)
};

class Mechanics : public PlotSink {
  public:
    explicit Mechanics(MechanicsParameters parameters = {}) : p_(parameters) {}

    void initialize() override;
    void pen(bool down) override;
    void move_to(Point to) override;
    void label_begin(std::string_view text) override;
    void label_end() override;
    void beep() override;

    const MechanicsParameters& parameters() const { return p_; }
    const PlotStatistics& statistics() const { return stats_; }
    double seconds() const { return stats_.seconds; }
    Point position() const { return pos_; }
    bool pen_is_down() const { return down_; }

  private:
    MechanicsParameters p_;
    PlotStatistics stats_;
    Point pos_{};
    bool down_ = false;
    bool in_label_ = false;
    bool stroke_open_ = false;  // inside a label: the current stroke has been paid for
};

// Seconds for a plotting time as minutes and seconds: "12 min 50 s", "45 s".
std::string minutes_text(double seconds);

}  // namespace trs::vplot
