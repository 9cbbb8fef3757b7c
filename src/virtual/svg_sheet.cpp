#include "virtual/svg_sheet.hpp"

#include <charconv>
#include <cmath>

namespace trs::vplot {
namespace {

// Three decimals are an eighth of a micrometre: enough for any pen, and short.
void append_number(std::string& out, double v) {
    v = std::round(v * 1000.0) / 1000.0;
    if (v == 0.0 || !std::isfinite(v)) {
        out.push_back('0');
        return;
    }
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    if (ec != std::errc{}) {
        out.push_back('0');
        return;
    }
    char* last = end;
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
    out.append(buf, last);
}

}  // namespace

void SvgSheet::initialize() {
    pos_ = {};
    down_ = false;
    points_.clear();
    starts_.clear();
}

void SvgSheet::pen(bool down) {
    if (down && !down_) {
        starts_.push_back(static_cast<std::uint32_t>(points_.size()));
        points_.push_back(pos_);
    }
    down_ = down;
}

void SvgSheet::move_to(Point to) {
    if (down_ && !(points_.back() == to)) points_.push_back(to);
    pos_ = to;
}

void SvgSheet::write(std::string& out) const {
    out.reserve(out.size() + 400 + points_.size() * 16 + starts_.size() * 24);
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"181.25mm\" height=\"268.75mm\" "
        "viewBox=\"0 0 1450 2150\">\n"
        "<rect width=\"1450\" height=\"2150\" fill=\"white\"/>\n"
        "<g transform=\"matrix(1 0 0 -1 0 2150)\" fill=\"none\" stroke=\"black\" "
        "stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        const std::size_t first = starts_[i];
        const std::size_t last = i + 1 < starts_.size() ? starts_[i + 1] : points_.size();
        out += "<polyline points=\"";
        for (std::size_t p = first; p < last; ++p) {
            if (p != first) out.push_back(' ');
            append_number(out, points_[p].x);
            out.push_back(',');
            append_number(out, points_[p].y);
        }
        if (last - first == 1) {
            // the pen went down and up on one spot: a dot, which a round cap draws
            out.push_back(' ');
            append_number(out, points_[first].x);
            out.push_back(',');
            append_number(out, points_[first].y);
        }
        out += "\"/>\n";
    }
    out += "</g>\n</svg>\n";
}

std::string SvgSheet::svg() const {
    std::string out;
    write(out);
    return out;
}

}  // namespace trs::vplot
