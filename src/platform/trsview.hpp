// trsview: renders plotter command files (the prepared drawings, or a TRS file captured from a
// run) to SVG pictures, one a sheet, and reports what the mechanics model makes of them.
//
//   trsview FILE... -o OUT.svg [--png]
//
// The files are drawn in order, as if copied to the plotter one after another: each IN starts
// a new sheet. The first sheet goes to OUT.svg, the n-th to OUT-n.svg; --png also converts
// each picture to OUT.png, OUT-n.png with rsvg-convert (librsvg2-bin). Exit status 0, 1 when a
// file cannot be read or written, 2 for a usage error.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "virtual/mechanics.hpp"
#include "virtual/stroke_font.hpp"

namespace trs {

struct ViewResult {
    std::vector<std::string> sheets;  // the SVG text of each sheet
    vplot::PlotStatistics statistics;
};

// Draws `inputs` in order onto sheets and times them with the mechanics model.
ViewResult render_commands(const std::vector<std::string_view>& inputs,
                           const vplot::StrokeFont* font,
                           const vplot::MechanicsParameters& parameters = {});

// What trsview prints: the plotting time, the travel, the pen lifts, the labels and the files.
std::string view_report(const vplot::PlotStatistics& statistics,
                        const std::vector<std::string>& files);

// "out.svg" for the first sheet, "out-2.svg" for the second, ...; `extension` replaces
// ".svg" when given.
std::string sheet_output_name(const std::string& output, std::size_t index,
                              std::string_view extension = {});

// The program: `args` without the program's name.
int trsview_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace trs
