// Rendering a sheet: 1 MB of plotter commands through the command interpreter, with the real
// Hershey font, into the SVG picture, fed in the copy's 1 KB pieces. The mixes: the prepared
// drawings (lines, few labels) and Test 1's sheet (the most lettering of the program's
// sheets), each repeated without its "IN" so that one picture holds all of it. Goal: each at
// most 0.1 s, half of what the viewer may take for the whole file. A mix of labels only (every
// byte a character through the font, some 12 million points) is shown for information.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "platform/hershey_font.hpp"
#include "program_runner.hpp"
#include "virtual/interpreter.hpp"
#include "virtual/svg_sheet.hpp"

namespace {

using namespace trs;

constexpr std::size_t kSize = 1 << 20;
constexpr int kRounds = 9;
constexpr double kGoal = 0.1;
// the copy of a prepared drawing writes in pieces of this size
constexpr std::size_t kChunk = 1024;

std::string read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::string repeated_without_in(const std::string& one) {
    std::string sheet;
    for (std::size_t at = 0;;) {
        const std::size_t in = one.find("IN;", at);
        sheet.append(one, at, in == std::string::npos ? std::string::npos : in - at);
        if (in == std::string::npos) break;
        at = in + 3;
    }
    std::string out;
    while (out.size() < kSize) out += sheet;
    return out;
}

std::string drawings() {
    return repeated_without_in(read(std::string(TRSTEST_SOURCE_DIR) + "/data/columb74.trs") +
                               read(std::string(TRSTEST_SOURCE_DIR) + "/data/shuttle1.trs"));
}

std::string test1_sheets() {
    fake::World w;
    Context ctx{w.platform, w.screen};
    w.clock.readings = {1000.0, 1097.3, 2000.0, 2010.0, 3000.0, 3005.0, 4000.0, 4006.2};
    w.terminal.type_text("1234\r");
    w.terminal.type(fake::kEnter);
    w.terminal.type("x");
    fake::run_entries(ctx, start_up);
    return repeated_without_in(w.devices.output);
}

std::string labels() {
    std::string out = "SA;";
    for (int a = 2; out.size() < kSize; a = a % 9 + 2) {
        out += "SI " + std::to_string(a) + " 0 " + std::to_string(a - 4) + " " + std::to_string(a) +
               " \r\nPU 50 " + std::to_string(2100 - 60 * a) + " \r\nLB";
        for (int c = 33; c <= 126; ++c) out.push_back(static_cast<char>(c));
        out += "P}R{I}L{I}S \r\n";
    }
    return out;
}

struct Figure {
    double seconds;
    std::size_t polylines;
    std::size_t svg_bytes;
};

Figure render(const std::string& commands, const vplot::StrokeFont& font) {
    std::vector<double> times;
    Figure f{};
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        vplot::SvgSheet sheet;
        vplot::Interpreter in(sheet, &font);
        for (std::size_t at = 0; at < commands.size(); at += kChunk) {
            in.feed(std::string_view(commands).substr(at, kChunk));
        }
        in.finish();
        const std::string svg = sheet.svg();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        f.polylines = sheet.polyline_count();
        f.svg_bytes = svg.size();
    }
    f.seconds = *std::min_element(times.begin(), times.end());
    return f;
}

}  // namespace

int main() {
    const auto font = load_hershey_font();
    if (!font) {
        std::printf("render: the Hershey font %s is not installed\n", kPlotterFont);
        return 1;
    }
    bool met = true;
    std::printf("render: 1 MB of commands through interpreter and SVG (fastest of %d rounds)\n",
                kRounds);
    for (const auto& [name, commands, goal] : {std::tuple{"prepared drawings", drawings(), true},
                                               std::tuple{"Test 1 sheets", test1_sheets(), true},
                                               std::tuple{"labels only", labels(), false}}) {
        const Figure f = render(commands, *font);
        std::printf("  %-18s %7.1f ms  %zu polylines, %.1f MB of SVG%s\n", name, f.seconds * 1e3,
                    f.polylines, static_cast<double>(f.svg_bytes) / 1e6, goal ? "" : "  (no goal)");
        if (goal) met = met && f.seconds <= kGoal;
    }
    std::printf("  goal at most %.0f ms each: %s\n", kGoal * 1e3, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
