// The simulated K318: what the plotter does, as the command interpreter derives it from the
// command text. Device units: 80 to the centimetre, x to the right, y towards the head of the
// sheet.
#pragma once

#include <string_view>

namespace trs::vplot {

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Receives the plotter's actions in order. Every drawn line, label stroke, circle and
// rectangle arrives as pen changes and straight moves, so a picture, a time estimate and a
// statistic can all be built on the same events.
class PlotSink {
  public:
    virtual ~PlotSink() = default;
    // IN: the plotter initialises (pen up at the origin); a new sheet begins.
    virtual void initialize() = 0;
    // The pen is lowered (true) or lifted (false) where it stands; only changes are reported.
    virtual void pen(bool down) = 0;
    // A straight move from the current position to `to`; it draws when the pen is down.
    virtual void move_to(Point to) = 0;
    // A label begins and ends; its strokes arrive as pen and move_to events in between.
    // `text` is the label as drawn (the accent notation already resolved, UTF-8).
    virtual void label_begin(std::string_view text) = 0;
    virtual void label_end() = 0;
    // BP: the plotter beeps.
    virtual void beep() = 0;
};

}  // namespace trs::vplot
