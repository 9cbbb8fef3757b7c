// The command language: the pen paths that command texts give, labels in the character cell,
// the accent notation, circles, rectangles, user-defined characters and malformed input.
#include "virtual/interpreter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "platform/hershey_font.hpp"

namespace trs::vplot {
namespace {

using namespace std::string_literals;

// A font of two shapes, so that the tests know every stroke: "L" is an L, every other
// printable character a bar up its middle; capitals are 10 units high, advances 10 wide.
class TinyFont : public StrokeFont {
  public:
    TinyFont() {
        glyphs_[' '] = Glyph{0, 10, {}};
        for (std::uint32_t c = 33; c < 127; ++c) glyphs_[c] = Glyph{0, 10, {{{5, 0}, {5, 10}}}};
        glyphs_['L'] = Glyph{0, 10, {{{2, 10}, {2, 0}, {8, 0}}}};
        glyphs_['i'] = Glyph{0, 10, {{{5, 9}, {5, 9.5}}, {{5, 0}, {5, 7}}}};
    }
    const Glyph* glyph(std::uint32_t code) const override {
        const auto it = glyphs_.find(code);
        return it == glyphs_.end() ? nullptr : &it->second;
    }
    double cap_height() const override { return 10.0; }

  private:
    std::map<std::uint32_t, Glyph> glyphs_;
};

std::string num(double v) {
    v = std::round(v * 1000) / 1000;
    if (v == 0) v = 0;  // no "-0"
    std::ostringstream s;
    s << std::setprecision(10) << v;
    return s.str();
}

// Records the events, and the pen-down paths as text: "x,y x,y | x,y ...".
class Recorder : public PlotSink {
  public:
    void initialize() override {
        events.push_back("IN");
        pos = {};
        down = false;
    }
    void pen(bool d) override {
        events.push_back(d ? "PD" : "PU");
        if (d) paths.push_back({pos});
        down = d;
    }
    void move_to(Point to) override {
        EXPECT_TRUE(std::isfinite(to.x) && std::isfinite(to.y));
        events.push_back("M" + num(to.x) + "," + num(to.y));
        if (down) paths.back().push_back(to);
        if (down && !in_label) drawn_outside_labels.push_back(to);
        pos = to;
    }
    void label_begin(std::string_view text) override {
        events.push_back("LB " + std::string(text));
        labels.emplace_back(text);
        in_label = true;
    }
    void label_end() override {
        events.push_back("LE");
        in_label = false;
    }
    void beep() override { events.push_back("BP"); }

    std::string path_text() const {
        std::string out;
        for (const auto& p : paths) {
            if (!out.empty()) out += " | ";
            for (std::size_t i = 0; i < p.size(); ++i) {
                out += (i ? " " : "") + num(p[i].x) + "," + num(p[i].y);
            }
        }
        return out;
    }
    std::string trace() const {
        std::string out;
        for (const auto& e : events) out += e + ";";
        return out;
    }

    std::vector<std::string> events;
    std::vector<std::vector<Point>> paths;
    std::vector<std::string> labels;
    std::vector<Point> drawn_outside_labels;
    bool in_label = false;
    Point pos{};
    bool down = false;
};

struct Plot {
    TinyFont font;
    Recorder sink;
    Interpreter in{sink, &font};
    explicit Plot(std::string_view text) {
        in.feed(text);
        in.finish();
    }
};

struct PathCase {
    const char* text;
    const char* paths;
    Point end;
};

class Paths : public ::testing::TestWithParam<PathCase> {};

TEST_P(Paths, FromTheCommandText) {
    const PathCase c = GetParam();
    Plot r(c.text);
    EXPECT_EQ(r.sink.path_text(), c.paths) << c.text;
    EXPECT_EQ(num(r.in.position().x) + "," + num(r.in.position().y),
              num(c.end.x) + "," + num(c.end.y))
        << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Vocabulary, Paths,
    ::testing::Values(
        // PA, PR, PU, PD with any number of points, with and without points
        PathCase{"PD 10 0 10 10;", "0,0 10,0 10,10", {10, 10}},
        PathCase{"PA0,0,0,2066;PD;PA760,1700;", "0,2066 760,1700", {760, 1700}},
        PathCase{"PA0,1700,1520,1700;", "", {1520, 1700}},
        PathCase{"PU 760 2400 ", "", {760, 2400}},
        PathCase{"PU 760 2400; PD", "760,2400", {760, 2400}},
        PathCase{"PA 0 2080  PD 1450 2080 PU", "0,2080 1450,2080", {1450, 2080}},
        PathCase{"PA1428,2028;PD24,2028;", "1428,2028 24,2028", {24, 2028}},
        PathCase{
            "PD;PR 1500  0  0  2100 -1500  0  0 -2100 ", "0,0 1500,0 1500,2100 0,2100 0,0", {0, 0}},
        PathCase{"PR 5 5;PA;PD 1 1", "5,5 1,1", {1, 1}},
        // mnemonics run straight into the next one; separators of every kind
        PathCase{"PU0           2012 PRPD15,0;PD15,0;PU;PA;", "0,2012 15,2012 30,2012", {30, 2012}},
        PathCase{"PU100,30;SI12,0,3,15;PD", "100,30", {100, 30}},
        PathCase{"IN PA 0 0;PD 5 5", "0,0 5,5", {5, 5}},
        PathCase{"PA\r\n10,\r\n20;PD,,30 ,40", "10,20 30,40", {30, 40}},
        PathCase{"pd 5 5;pu", "0,0 5,5", {5, 5}},
        // number forms as the channel writes them
        PathCase{"PD .5 -.25  1E+03  1.2345E-04 +2 3.", "0,0 0.5,-0.25 1000,0 2,3", {2, 3}},
        PathCase{"PD  1140.201  445.49 ", "0,0 1140.201,445.49", {1140.201, 445.49}},
        PathCase{"PD 1e2 2E-1", "0,0 100,0.2", {100, 0.2}},
        // rectangles from the pen, with the pen up and with the pen down
        PathCase{"PA 0 0  ER 1450 2150", "0,0 1450,0 1450,2150 0,2150 0,0", {0, 0}},
        PathCase{"PD 10 10 ER -5 5 PA 0 0", "0,0 10,10 5,10 5,15 10,15 10,10 0,0", {0, 0}},
        PathCase{"PU 10 10;ER 10.5  7 ", "10,10 20.5,10 20.5,17 10,17 10,10", {10, 10}},
        // an "E" without exponent digits starts the next mnemonic
        PathCase{"PU 3 4ER 1 1", "3,4 4,4 4,5 3,5 3,4", {3, 4}},
        PathCase{"PU 3 4E+ER 1 1", "3,4 4,4 4,5 3,5 3,4", {3, 4}},
        // malformed input is skipped
        PathCase{"PD 1.2.3 4", "0,0 1.2,0.3", {1.2, 0.3}},
        PathCase{"XY 5 5 PD 7 7", "0,0 7,7", {7, 7}}, PathCase{"P 5 5 PD - 7 7", "0,0 7,7", {7, 7}},
        PathCase{"PA 10 20 30;", "", {10, 20}}, PathCase{"PD 5;6 7 #$% PU", "0,0", {0, 0}},
        PathCase{"ER 5;CI;SI 1 2;PD 1 1", "0,0 1,1", {1, 1}},
        // out of range: the reach of the plotter holds the pen
        PathCase{"PD 1E+30 5 -1E+999 -7", "0,0 32767,5 -32767,-7", {-32767, -7}},
        PathCase{"PR;PD 30000 0 30000 0", "0,0 30000,0 32767,0", {32767, 0}},
        PathCase{"PD 1E-999 1", "0,0 0,1", {0, 1}}));

// The same statements, cut at every byte position, give the same events.
TEST(Interpreter, FeedsMayCutAnywhere) {
    const std::string statements[] = {
        "PU0           2012 PRPD15,0;PD1.2345E-04,-.25;PU 3 4E+ER 1 1",
        "SA;PU 208  1420 LBPO}RAD{I: 1 \r\r\nSS;SI0,-4,4,0;LBi\r",
        "PU 1 2 UC       *XHACL\\jry\xf1UC \"XHACLt{zq\xf1   CI16 BP;",
        "IN PA 0 0;PD 1E+07 2;UC;PA 10 10;PD 20 20;",
    };
    for (const std::string& text : statements) {
        const Plot whole(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            TinyFont font;
            Recorder sink;
            Interpreter in(sink, &font);
            in.feed(text.substr(0, cut));
            in.feed(text.substr(cut));
            in.finish();
            ASSERT_EQ(sink.trace(), whole.sink.trace()) << text << " cut at " << cut;
        }
        TinyFont font;
        Recorder sink;
        Interpreter in(sink, &font);
        for (char ch : text) in.feed(std::string_view(&ch, 1));
        in.finish();
        EXPECT_EQ(sink.trace(), whole.sink.trace()) << text << " byte by byte";
    }
}

TEST(Interpreter, InitialisesTheSheetAndBeeps) {
    Plot r("PR;SA;SI 1 2 3 4;PD 5 5;IN;BP;");
    EXPECT_EQ(r.sink.events.front(), "PD");
    EXPECT_EQ(r.sink.events[r.sink.events.size() - 3], "PU");  // IN lifts the pen
    EXPECT_EQ(r.sink.events[r.sink.events.size() - 2], "IN");
    EXPECT_EQ(r.sink.events.back(), "BP");
    EXPECT_FALSE(r.in.relative());
    EXPECT_FALSE(r.in.alternate_set());
    EXPECT_EQ(r.in.cell(), CharacterCell{});
    EXPECT_EQ(r.in.position(), (Point{0, 0}));
}

TEST(Interpreter, CharacterCell) {
    EXPECT_EQ(Plot("SI 14 -8 0 7").in.cell(), (CharacterCell{14, -8, 0, 7}));
    EXPECT_EQ(Plot("SI12,0,3,15;SI;").in.cell(), CharacterCell{});
    EXPECT_EQ(Plot("SI 6 0 1 7 9;").in.cell(), (CharacterCell{6, 0, 1, 7}));
    EXPECT_EQ(Plot("SI 1E+09 0 0 -1E+09").in.cell(), (CharacterCell{1000, 0, 0, -1000}));
}

// "L" of the tiny font: (2,10) (2,0) (8,0) in font units, centred in a 6 x 6 cell, so the grid
// points are (1.2,6) (1.2,0) (4.8,0); each lands on o + u (a,b) + v (c,d).
struct CellCase {
    const char* text;
    const char* paths;
    Point end;
};
class Labels : public ::testing::TestWithParam<CellCase> {};

TEST_P(Labels, InTheCharacterCell) {
    const CellCase c = GetParam();
    Plot r(c.text);
    EXPECT_EQ(r.sink.path_text(), c.paths) << c.text;
    EXPECT_EQ(r.in.position(), c.end) << c.text;
    EXPECT_FALSE(r.in.pen_is_down());
}

INSTANTIATE_TEST_SUITE_P(
    Cells, Labels,
    ::testing::Values(
        // upright, two characters: the second one cell (6 a) further
        CellCase{"SI3,0,0,3;PU 100 200 LBLL\r",
                 "103.6,218 103.6,200 114.4,200 | 121.6,218 121.6,200 132.4,200",
                 {136, 200}},
        // larger and wider
        CellCase{"SI 14 0 0 7 PU 0 0 LBL\r", "16.8,42 16.8,0 67.2,0", {84, 0}},
        // slanted: upright strokes lean by c
        CellCase{"SI 6 0 1 7;PU 0 0 LBL\r", "13.2,42 7.2,0 28.8,0", {36, 0}},
        // along a rising line
        CellCase{"SI 7 4 0 7 PU 0 0 LBL\r", "8.4,46.8 8.4,4.8 33.6,19.2", {42, 24}},
        // turned: the text runs downwards, the letters' tops to the right
        CellCase{"SI0,-4,4,0;PU 208 1420 LBL\r", "232,1415.2 208,1415.2 208,1400.8", {208, 1396}},
        // blanks advance, control bytes neither draw nor advance
        CellCase{"SI1,0,0,1;LB \nL\r", "7.2,6 7.2,0 10.8,0", {12, 0}}));

TEST(Interpreter, LabelTextEndsAtTheFirstCrAndRestoresThePen) {
    Plot r("PD;LBC          \rPD 0 0;LBx\r\r\n");
    EXPECT_EQ(r.sink.labels, (std::vector<std::string>{"C          ", "x"}));
    EXPECT_TRUE(r.in.pen_is_down());
    // a label cut off by the end of the input is drawn as far as it came
    EXPECT_EQ(Plot("LBTEST").sink.labels, std::vector<std::string>{"TEST"});
    // a label without a font only moves the pen
    Recorder sink;
    Interpreter in(sink, nullptr);
    in.feed("SI1,0,0,1;LBabc\r");
    EXPECT_EQ(sink.path_text(), "");
    EXPECT_EQ(in.position(), (Point{18, 0}));
}

TEST(Interpreter, AccentNotation) {
    struct Case {
        const char* text;
        const char* label;
    };
    for (const Case c : {
             Case{"SA;LBPO}RAD{I:\r", "POŘADÍ:"}, Case{"SA;LB}C{ISLO STROJE:\r", "ČÍSLO STROJE:"},
             Case{"SA;LBDoba zdvihu pis{atka =\r", "Doba zdvihu pisátka ="},
             Case{"SA;LBd}et}d}t\r", "dětďť"},
             Case{"SA;LB{B}q\r", "B\u0301q\u030C"},  // no precomposed letter: combining marks
             Case{"SS;LBa{b}c\r", "a{b}c"},          // the standard set draws braces
             Case{"LB\x80\xA0\r", "Čá"},             // the code page's Czech letters
         }) {
        Plot r(c.text);
        ASSERT_EQ(r.sink.labels.size(), 1u) << c.text;
        EXPECT_EQ(r.sink.labels[0], c.label) << c.text;
    }
    // The accent is its own stroke above the letter, and a letter with an accent takes one cell.
    Plot r("SA;SI1,0,0,1;LBI{I}I{i\r");
    ASSERT_EQ(r.sink.paths.size(), 7u);
    for (std::size_t k : {2u, 4u}) {
        for (Point p : r.sink.paths[k]) EXPECT_GT(p.y, 6.0) << k;  // above the capitals
    }
    for (Point p : r.sink.paths[6]) EXPECT_GT(p.y, 4.2);  // above the stem of the "i"
    EXPECT_EQ(r.sink.paths[5].front().x, 21.0);  // the "i" has lost its dot: the stem comes first
    EXPECT_EQ(r.in.position(), (Point{24, 0}));
}

TEST(Interpreter, CircleAroundThePen) {
    Plot r("PA 750 670  CI 112 PD 750 700");
    ASSERT_EQ(r.sink.paths.size(), 2u);
    const auto& circle = r.sink.paths[0];
    EXPECT_GE(circle.size(), 9u);
    EXPECT_EQ(circle.front(), (Point{862, 670}));
    EXPECT_EQ(circle.back(), circle.front());
    for (Point p : circle) EXPECT_NEAR(std::hypot(p.x - 750, p.y - 670), 112, 1e-9);
    // afterwards the pen is up again at the centre
    EXPECT_EQ(r.sink.path_text().substr(r.sink.path_text().rfind('|')), "| 750,670 750,700");

    // a pen that was down is down again at the centre; a radius of 0 is a dot
    Plot down("PD;CI16;CI 0");
    EXPECT_TRUE(down.in.pen_is_down());
    EXPECT_EQ(down.in.position(), (Point{0, 0}));
    EXPECT_EQ(down.sink.events.back(), "PD");
}

TEST(Interpreter, UserDefinedCharacters) {
    // bits 0-2 the grid column, 3-5 the row, bit 6 draws, bit 7 ends; one unit in from the left
    Plot glyph("SI1,0,0,1;UC       *XHACL\\jry\xf1");
    EXPECT_EQ(glyph.sink.path_text(), "3,5 1,3 1,1 2,0 4,0 5,1 5,3 3,5 3,6 2,7 2,6");
    EXPECT_EQ(glyph.in.position(), (Point{6, 0}));
    // the title block's glyph strings follow each other with and without blanks between them
    Plot block(
        "SI6,0,0,5;PU 1120 168 UC       *XHACL\\jry\xf1UC \"XHACLt{zq\xf1   UC            "
        "\x04`\x00R pyt{cj\xf2    UC            \x01Hpyrb2{tL\xc3PU 0 0"s);
    EXPECT_EQ(block.sink.paths.size(), 7u);
    EXPECT_EQ(block.sink.paths[0].front(), (Point{1120 + 3 * 6, 168 + 5 * 5}));
    EXPECT_EQ(block.in.position(), (Point{0, 0}));
    for (const auto& path : block.sink.paths) {
        for (Point p : path) {
            EXPECT_GE(p.x, 1120);
            EXPECT_LE(p.x, 1120 + 4 * 36);
            EXPECT_GE(p.y, 168);
            EXPECT_LE(p.y, 168 + 7 * 5);
        }
    }
    // without its end mark a string makes no sense: a box, and the bytes are read as commands
    Plot nonsense("SI1,0,0,1;UC;PA 10 10;PD 20 20;");
    EXPECT_EQ(nonsense.sink.path_text(), "1,0 5,0 5,6 1,6 1,0 | 10,10 20,20");
    Plot cut_off("SI1,0,0,1;PU 100 0 UCAB");
    EXPECT_EQ(cut_off.sink.path_text(), "101,0 105,0 105,6 101,6 101,0");
    EXPECT_EQ(cut_off.in.position(), (Point{106, 0}));
}

// The prepared drawings read as their generator wrote them: every label text resolved, and
// every line on the sheet.
TEST(Interpreter, PreparedDrawings) {
    for (const char* name : {"columb74.trs", "shuttle1.trs"}) {
        std::ifstream file(std::string(TRSTEST_SOURCE_DIR) + "/data/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        Plot r(bytes);
        EXPECT_GT(r.sink.paths.size(), 400u) << name;
        for (const Point p : r.sink.drawn_outside_labels) {
            ASSERT_TRUE(p.x >= 0 && p.x <= 1450 && p.y >= 0 && p.y <= 2150)
                << name << " " << p.x << "," << p.y;
        }
        for (const auto& l : r.sink.labels) {
            EXPECT_EQ(l.find_first_of("{}"), std::string::npos) << name << ": " << l;
        }
        if (std::string(name) == "columb74.trs") {
            EXPECT_NE(
                std::find(r.sink.labels.begin(), r.sink.labels.end(), "DVEŘE NÁKLADOVÉHO PROSTORU"),
                r.sink.labels.end());
        }
    }
}

TEST(HersheyFont, TheRealFontLoads) {
    const auto font = load_hershey_font();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->cap_height(), 21.0);
    const Glyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->strokes.size(), 3u);
    EXPECT_EQ(a->strokes[0], (std::vector<Point>{{9, 21}, {1, 0}}));
    EXPECT_EQ(font->glyph(0xC1), nullptr);  // no accented letters of its own
    EXPECT_EQ(load_hershey_font("no-such-font"), nullptr);
    EXPECT_NE(load_hershey_font("/usr/share/hershey-fonts/futural.jhf"), nullptr);
}

}  // namespace
}  // namespace trs::vplot
