// The plotter's lettering: a Hershey font (Debian's libhersheyfont), offered to the command
// interpreter as a stroke font.
#pragma once

#include <memory>
#include <string>

#include "virtual/stroke_font.hpp"

namespace trs {

// The font made for plotters that labels are drawn with unless told otherwise.
inline constexpr const char* kPlotterFont = "rowmans";

// Loads a Hershey font by its name ("rowmans", "futural", looked up among the installed
// fonts) or by the path of a .jhf file. Null when there is no such font or it cannot be read.
// The font holds the printable ASCII characters; the interpreter composes the Czech letters
// from them.
std::unique_ptr<vplot::StrokeFont> load_hershey_font(const std::string& name = kPlotterFont);

}  // namespace trs
