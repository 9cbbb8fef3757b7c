// Arbitrary bytes in arbitrary chunks into the interpreter, with a sink that checks what every
// command, however malformed, must keep: finite positions inside the plotter's reach, pen
// events only for changes, labels that open and close in turn, and a picture that completes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "virtual/interpreter.hpp"
#include "virtual/svg_sheet.hpp"

namespace {

using namespace trs::vplot;

void check(bool ok) {
    if (!ok) std::abort();
}

// Every printable character a stroke or two, and an "i" with its dot, so the accents are
// composed as with a real font.
class Font : public StrokeFont {
  public:
    Font() {
        for (std::uint32_t c = 32; c < 127; ++c) {
            Glyph g{0, 16, {{{2, 0}, {8, 21}, {14, 0}}}};
            if (c % 3 == 0) g.strokes.push_back({{4, 7}});
            glyphs_[c] = g;
        }
        glyphs_[' '].strokes.clear();
        glyphs_['i'] = Glyph{0, 8, {{{4, 20}, {4, 21}}, {{4, 14}, {4, 0}}}};
    }
    const Glyph* glyph(std::uint32_t code) const override {
        const auto it = glyphs_.find(code);
        return it == glyphs_.end() ? nullptr : &it->second;
    }
    double cap_height() const override { return 21.0; }

  private:
    std::map<std::uint32_t, Glyph> glyphs_;
};

class CheckingSink : public PlotSink {
  public:
    void initialize() override {
        check(!in_label_);
        sheet_.initialize();
    }
    void pen(bool down) override {
        check(down != down_);
        down_ = down;
        sheet_.pen(down);
    }
    void move_to(Point to) override {
        check(std::isfinite(to.x) && std::isfinite(to.y));
        check(std::abs(to.x) <= Interpreter::kReach && std::abs(to.y) <= Interpreter::kReach);
        sheet_.move_to(to);
    }
    void label_begin(std::string_view) override {
        check(!in_label_);
        in_label_ = true;
    }
    void label_end() override {
        check(in_label_);
        in_label_ = false;
    }
    void beep() override {}

    void done() const {
        check(!in_label_);
        const std::string svg = sheet_.svg();
        check(svg.ends_with("</svg>\n"));
    }

  private:
    bool down_ = false;
    bool in_label_ = false;
    SvgSheet sheet_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Font font;
    CheckingSink sink;
    Interpreter in(sink, &font);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The cuts follow from the input itself, so a finding replays the same way.
    std::uint32_t state = static_cast<std::uint32_t>(size) * 2654435761u + (size ? data[0] : 0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        state = state * 1664525u + 1013904223u;
        const std::size_t len = 1 + (state >> 24) % 40;
        in.feed(bytes.substr(at, len));
        at += len;
    }
    in.finish();
    sink.done();
    // after the end the interpreter takes more input as a fresh stream
    in.feed(bytes.substr(0, 64));
    in.finish();
    sink.done();
    return 0;
}
