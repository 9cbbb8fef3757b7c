// The sheets of a drawing session, one SVG picture each: IN puts a new sheet in, unless the
// one in the plotter is still blank (IN on a fresh sheet does not waste paper).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "virtual/svg_sheet.hpp"

namespace trs::vplot {

class SheetBook : public PlotSink {
  public:
    SheetBook();

    void initialize() override;
    void pen(bool down) override;
    void move_to(Point to) override;
    void label_begin(std::string_view) override {}
    void label_end() override {}
    void beep() override {}

    std::size_t size() const { return sheets_.size(); }
    const SvgSheet& sheet(std::size_t i) const { return *sheets_[i].picture; }
    // Grows whenever something is drawn on sheet `i`: a writer keeps the value it wrote and
    // rewrites the picture only when it changed.
    std::uint64_t version(std::size_t i) const { return sheets_[i].version; }

  private:
    struct Sheet {
        std::unique_ptr<SvgSheet> picture;
        std::uint64_t version = 0;
    };
    Sheet& current() { return sheets_.back(); }
    std::vector<Sheet> sheets_;
    bool down_ = false;
};

}  // namespace trs::vplot
