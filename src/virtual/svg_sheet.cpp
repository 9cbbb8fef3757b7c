#include "virtual/svg_sheet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace trs::vplot {
namespace {

// Three decimals are an eighth of a micrometre: enough for any pen, and they keep every
// coordinate of the command text as it was sent (seven digits).
constexpr double kMilli = 1000.0;
// Beyond this the picture holds a coordinate at the edge: a million units are 125 m.
constexpr double kLimit = 1e6;

// Writes through a buffer of its own into the document: a picture of a full sheet has
// millions of numbers, and appending them one character at a time would cost most of its time.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    ~Writer() { flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void text(std::string_view t) {
        room(t.size());
        std::copy(t.begin(), t.end(), buf_.data() + len_);
        len_ += t.size();
    }
    void ch(char c) {
        room(1);
        buf_[len_++] = c;
    }
    // a coordinate in thousandths, trailing zeros of the fraction left out
    void milli(std::int32_t m) {
        room(16);
        char digits[16];
        char* p = digits + sizeof digits;
        std::uint32_t u =
            m < 0 ? 0U - static_cast<std::uint32_t>(m) : static_cast<std::uint32_t>(m);
        std::uint32_t frac = u % 1000;
        u /= 1000;
        if (frac != 0) {
            int n = 3;
            while (frac % 10 == 0) {
                frac /= 10;
                --n;
            }
            for (int i = 0; i < n; ++i) {
                *--p = static_cast<char>('0' + frac % 10);
                frac /= 10;
            }
            *--p = '.';
        }
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (m < 0) *--p = '-';
        const auto n = static_cast<std::size_t>(digits + sizeof digits - p);
        std::copy(p, p + n, buf_.data() + len_);
        len_ += n;
    }
    void flush() {
        out_.append(buf_.data(), len_);
        len_ = 0;
    }

  private:
    void room(std::size_t n) {
        if (len_ + n > buf_.size()) flush();
    }
    std::string& out_;
    std::array<char, 1 << 15> buf_;
    std::size_t len_ = 0;
};

}  // namespace

SvgSheet::Milli SvgSheet::milli(Point p) {
    const auto one = [](double v) {
        if (!std::isfinite(v)) v = v > 0 ? kLimit : (v < 0 ? -kLimit : 0.0);
        return static_cast<std::int32_t>(std::lround(std::clamp(v, -kLimit, kLimit) * kMilli));
    };
    return {one(p.x), one(p.y)};
}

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
    const Milli m = milli(to);
    if (down_ && !(points_.back() == m)) points_.push_back(m);
    pos_ = m;
}

void SvgSheet::write(std::string& out) const {
    out.reserve(out.size() + 400 + points_.size() * 14 + starts_.size() * 24);
    Writer w(out);
    w.text(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"181.25mm\" height=\"268.75mm\" "
        "viewBox=\"0 0 1450 2150\">\n"
        "<rect width=\"1450\" height=\"2150\" fill=\"white\"/>\n"
        "<g transform=\"matrix(1 0 0 -1 0 2150)\" fill=\"none\" stroke=\"black\" "
        "stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        const std::size_t first = starts_[i];
        const std::size_t last = i + 1 < starts_.size() ? starts_[i + 1] : points_.size();
        w.text("<polyline points=\"");
        for (std::size_t p = first; p < last; ++p) {
            if (p != first) w.ch(' ');
            w.milli(points_[p].x);
            w.ch(',');
            w.milli(points_[p].y);
        }
        if (last - first == 1) {
            // the pen went down and up on one spot: a dot, which a round cap draws
            w.ch(' ');
            w.milli(points_[first].x);
            w.ch(',');
            w.milli(points_[first].y);
        }
        w.text("\"/>\n");
    }
    w.text("</g>\n</svg>\n");
}

std::string SvgSheet::svg() const {
    std::string out;
    write(out);
    return out;
}

}  // namespace trs::vplot
