// Writes plotter command text for the prepared drawings: one command per line, ended by CR LF,
// numbers in the interpreter's number text so that the files read like the program's own output.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plotter/number_text.hpp"
#include "shuttle_geometry.hpp"

namespace shuttle {

// The sheet the drawings must stay on, in device units.
inline constexpr double sheet_width = 1450.0;
inline constexpr double sheet_height = 2150.0;

// Pen paths longer than this many points are split over several PD commands, which keeps the
// lines short enough to read in a listing.
inline constexpr std::size_t points_per_command = 3;

// Strokes are cut into pieces no longer than this, as a digitised drawing would be: the test
// drawings are meant to keep the plotter busy with many short moves, like real work does.
inline constexpr double max_stroke = 12.0;

class PlotWriter {
  public:
    // One command of its own, as given.
    void command(std::string_view text) {
        text_ += text;
        text_ += "\r\n";
        ++statements_;
    }

    // Draws a polyline given in sheet units, leaving out whatever an active mask covers.
    void polyline(const Polyline& line) {
        Polylines parts{line};
        for (const Polygon& m : masks_) parts = clip_all(parts, m, false);
        for (const Polyline& p : parts) stroke(p);
    }
    void polylines(const Polylines& lines) {
        for (const Polyline& l : lines) polyline(l);
    }

    // While a mask is pushed, lines inside it are hidden: a part in front of another.
    void push_mask(Polygon sheet_polygon) { masks_.push_back(std::move(sheet_polygon)); }
    void pop_mask() { masks_.pop_back(); }

    void circle(Pt centre, double radius) {
        move_to(centre);
        command("CI" + number(radius));
    }

    void rectangle(Pt corner, double width, double height) {
        move_to(corner);
        command("ER" + number(width) + number(height));
    }

    // Character cell of the labels that follow, upright: "SI a 0 0 d".
    void cell(double width, double height) {
        command("SI" + number(width) + "0 0" + number(height));
    }

    // A label with its first character cell at `at`; the line end's CR ends the text.
    void label(Pt at, std::string_view text) {
        move_to(at);
        command("LB" + std::string(text));
    }

    void finish() {
        command("PU;");
        pen_down_ = false;
    }

    const std::string& text() const { return text_; }
    int statements() const { return statements_; }

    // The interpreter's number text of a coordinate, to a tenth of a unit.
    static std::string number(double v) {
        return trs::number_text(static_cast<float>(std::round(v * 10.0) / 10.0));
    }

  private:
    void check(Pt q) const {
        if (q.x < 0.0 || q.x > sheet_width || q.y < 0.0 || q.y > sheet_height)
            throw std::runtime_error("point off the sheet: " + number(q.x) + number(q.y));
    }

    std::string point(Pt q) const {
        check(q);
        return number(q.x) + number(q.y);
    }

    void move_to(Pt q) {
        command("PU" + point(q));
        pen_ = q;
        pen_down_ = false;
    }

    void stroke(const Polyline& path) {
        if (path.size() < 2) return;
        const Polyline p = resampled(path, max_stroke);
        std::size_t i = 0;
        if (pen_down_ && distance(pen_, p[0]) < 0.05) {
            i = 1;  // the path goes on from where the pen stands
        } else {
            move_to(p[0]);
            i = 1;
        }
        while (i < p.size()) {
            std::string cmd = "PD";
            for (std::size_t n = 0; n < points_per_command && i < p.size(); ++n, ++i)
                cmd += point(p[i]);
            command(cmd);
        }
        pen_ = p.back();
        pen_down_ = true;
    }

    std::string text_;
    int statements_ = 0;
    std::vector<Polygon> masks_;
    Pt pen_;
    bool pen_down_ = false;
};

// The device's characters advance six units of the cell width and its capitals are six units
// of the cell height: used to centre labels and to keep them clear of the drawing.
inline constexpr double character_pitch = 6.0;

// Printed length of a label text: the accent marks "{" and "}" take no place of their own.
inline double label_width(std::string_view text, double cell_width) {
    std::size_t n = 0;
    for (char c : text)
        if (c != '{' && c != '}') ++n;
    return static_cast<double>(n) * character_pitch * cell_width;
}

// Estimated height of the capitals for a cell height.
inline double label_height(double cell_height) {
    return character_pitch * cell_height;
}

}  // namespace shuttle
