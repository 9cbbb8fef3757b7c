// A picture of one sheet: the pen-down strokes collected from the plot events and written as
// SVG, one polyline for every stretch the pen stays down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "virtual/plot_sink.hpp"

namespace trs::vplot {

class SvgSheet : public PlotSink {
  public:
    // The sheet in device units; SVG's y runs downwards, so the picture flips it and the
    // coordinates in the file stay the device's own.
    static constexpr double kWidth = 1450.0;
    static constexpr double kHeight = 2150.0;
    // A 0.3 mm pen.
    static constexpr double kPenWidth = 2.4;

    // IN starts a new, empty sheet: whoever keeps the previous picture writes it out first.
    void initialize() override;
    void pen(bool down) override;
    void move_to(Point to) override;
    void label_begin(std::string_view) override {}
    void label_end() override {}
    void beep() override {}

    // Appends the SVG document to `out`. A stroke still being drawn is included, so the
    // picture can be refreshed while the sheet grows.
    void write(std::string& out) const;
    std::string svg() const;

    std::size_t polyline_count() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }

  private:
    // A point in thousandths of a unit, as the picture writes it.
    struct Milli {
        std::int32_t x = 0;
        std::int32_t y = 0;
        friend bool operator==(const Milli&, const Milli&) = default;
    };
    static Milli milli(Point p);

    Milli pos_{};
    bool down_ = false;
    // every polyline's points, one after another; starts_ holds where each one begins
    std::vector<Milli> points_;
    std::vector<std::uint32_t> starts_;
};

}  // namespace trs::vplot
