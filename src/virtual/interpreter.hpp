// The K318's command language, read as the plotter reads it: bytes in, plotter actions out
// (PlotSink events). One interpreter serves the virtual device and the viewer, so a sheet
// looks the same whichever of them drew it.
//
// Reading of the input
// - Mnemonics are two letters (either case). A command's parameters are separated by blanks,
//   commas, CR, LF or any other byte that cannot start a number; a command ends at ";" or where
//   the next mnemonic begins ("PD;PR", "SA;PU", "PU0 2012 PRPD15,0;").
// - Numbers: optional sign, digits with an optional fraction, an optional exponent ("1E+07",
//   "1.2345E-04", " .5 ", "-.25 "). An "E" that no exponent digit follows belongs to the next
//   mnemonic ("CI 5ER 3 4" is a circle and a rectangle).
// - Unknown mnemonics and stray bytes are skipped together with their numbers; a lone sign or
//   point is no number, nor is a number text longer than 64 characters. Nothing in the input
//   can stop the interpreter.
// - Out of range: every position is held inside the plotter's reach, +-32767 units on both
//   axes (a move beyond it stops at the edge); a number too large to represent is taken as
//   the largest one of its sign. Character-cell values are held to +-1000, radii to the reach.
//
// The commands
// - IN: the pen is lifted, then a new sheet (PlotSink::initialize) with the pen at the origin,
// absolute coordinates, the
//   standard character set, the default cell SI 3,0,0,3.
// - PA, PR: absolute or relative coordinates from now on, then move to every pair of numbers
//   that follows (an odd last number is dropped). PU, PD: lift or lower the pen, then move to
//   every pair that follows, in the coordinate mode in force.
// - SI a,b,c,d: the character cell. A character is laid out on a grid of 6 x 6 cell units;
//   grid point (u, v) of a character whose cell starts at the point o lands on
//       o + u * (a, b) + v * (c, d),
//   so (a, b) is the device displacement of one cell unit along the writing direction and
//   (c, d) of one unit along the letters' height. Upright text is a,0,0,d; "SI 7 4 0 7" writes
//   along a rising line with upright strokes (slanted), "SI0,-4,4,0;" runs downwards with the
//   letters' tops to the right (turned). Each character advances the pen by 6 (a, b): a
//   character of "SI4,0,0,4;" is 24 units (3 mm) apart from the next, capitals are 6 units
//   (3 mm) high and about 4 (2 mm) wide. "SI;" restores the default; one to three numbers are
//   ignored, numbers after the fourth too.
// - SS, SA: the standard and the alternate character set. Both draw the same letters; in the
//   alternate set "{" and "}" are the accent notation ("{" acute, "}" caron on the byte after
//   it: "PO}RAD{I:" is POŘADÍ), in the standard set they are braces like any character.
// - LB: the text up to the first CR is one label, drawn with the stroke font in the cell, the
//   first character's cell starting at the pen position; the pen ends one advance beyond the
//   last character, in the pen state it had before. Bytes below 32 draw nothing and do not
//   advance; bytes from 128 up are read in the Kamenicky code page. A label still open when
//   the input ends is drawn as far as it came; one longer than 1024 bytes is drawn in parts.
// - CI r: a circle of radius |r| around the pen, drawn with the pen down (chords of at most
//   5 degrees, fewer on small circles); the pen returns to the centre in its former state.
// - ER w,h: the rectangle outline from the pen position to the corner (x + w, y + h), drawn
//   with the pen down; the pen ends where it started, in its former state.
// - UC: a user-defined character in the current cell. Blanks after "UC" are separators; the
//   byte string then runs up to and including its first byte of 128 or more (the end mark).
//   Each byte is a point of the character's grid: bits 0-2 are u, bits 3-5 are v, bit 6 set
//   draws to the point, clear moves there lifted, bit 7 marks the last point. The grid sits
//   one cell unit in from the cell's left edge, so u 0 to 4 spans the width of a capital; the
//   pen starts lifted at the cell's origin and ends one advance further, in its former state.
//   A string that has no end mark within 16 bytes (or when the input ends) makes no sense: a
//   small box (the outline of a capital's body) is drawn instead and the bytes after "UC" are
//   read again as commands.
// - BP: PlotSink::beep.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "virtual/accents.hpp"
#include "virtual/plot_sink.hpp"
#include "virtual/stroke_font.hpp"

namespace trs::vplot {

// SI's four numbers: the writing direction (a, b) and the height direction (c, d) of one cell
// unit.
struct CharacterCell {
    double a = 3.0;
    double b = 0.0;
    double c = 0.0;
    double d = 3.0;
    friend bool operator==(const CharacterCell&, const CharacterCell&) = default;
};

class Interpreter {
  public:
    // Reach of the plotter: positions are held inside +-kReach on both axes.
    static constexpr double kReach = 32767.0;
    // The character grid: the advance and the capital height, in cell units.
    static constexpr double kCellUnits = 6.0;

    // `font` may be null: labels then only move the pen.
    Interpreter(PlotSink& sink, const StrokeFont* font);

    // More bytes of the stream; a command may be cut anywhere between two calls.
    void feed(std::string_view bytes);
    // The input ends: a command still open is completed as far as it came. The plotter keeps
    // its state; bytes fed afterwards start a new command.
    void finish();

    Point position() const { return pos_; }
    bool pen_is_down() const { return pen_down_; }
    bool relative() const { return relative_; }
    bool alternate_set() const { return alternate_; }
    CharacterCell cell() const { return cell_; }

  private:
    enum class State : std::uint8_t { between, letter, params, label, uc_lead, uc };
    enum class Command : std::uint8_t { none, IN, PA, PR, PU, PD, SI, SA, SS, LB, CI, ER, UC, BP };
    enum class NumberPhase : std::uint8_t { none, mantissa, exp_mark, exp_sign, exp_digits };

    void step(char ch);
    void start_command(char first, char second);
    void end_command();
    void number_byte(char ch);
    std::size_t end_number(std::array<char, 2>& back);
    void complete_number();
    void on_number(double v);
    void reread(std::string_view bytes);

    void set_pen(bool down);
    void move(Point to);
    void point(double x, double y);
    void circle(double r);
    void rectangle(double w, double h);
    void draw_label();
    void draw_user_character();
    void draw_box(Point origin);
    void user_character_fails();
    const Glyph* glyph_for(std::uint32_t code, Accent accent);
    Point cell_point(Point origin, double u, double v) const;

    PlotSink& sink_;
    const StrokeFont* font_;

    // plotter state
    Point pos_{};
    bool pen_down_ = false;
    bool relative_ = false;
    bool alternate_ = false;
    CharacterCell cell_{};

    // reader state
    State state_ = State::between;
    Command command_ = Command::none;
    char first_letter_ = 0;
    bool command_done_ = false;  // a command of fixed arity has had all its numbers
    std::array<double, 4> args_{};
    int arg_count_ = 0;
    NumberPhase phase_ = NumberPhase::none;
    bool number_has_digits_ = false;
    bool number_has_point_ = false;
    bool number_overflow_ = false;
    std::array<char, 64> number_{};
    std::size_t number_len_ = 0;
    std::string label_;
    std::string uc_;

    // composed accented letters, by accent and base byte
    std::array<std::array<std::optional<Glyph>, 128>, 2> composed_;
};

}  // namespace trs::vplot
