// Writes the two sound-card sounds we ship, data/trsstart.voc and data/trsend.voc, as Creative
// Voice Files of several blocks (8-bit and 16-bit sound data, silence, an extended block, a
// text block), so that every path of the program's decoder plays a part in what it plays.
//
// Usage: make_voc [output directory]   (default: data)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<double>;

constexpr double kRate16 = 22050.0;
// Rate byte 211: 1000000 / (256 - 211) = 22222 Hz, the nearest an old block can say.
constexpr std::uint8_t kRateByte = 211;
constexpr double kRate8 = 1'000'000.0 / (256 - kRateByte);

class VocWriter {
  public:
    VocWriter() {
        std::string magic = "Creative Voice File\x1A";
        out_.assign(magic.begin(), magic.end());
        put(26, 2);
        constexpr unsigned version = 0x010A;
        put(version, 2);
        put((~version + 0x1234u) & 0xFFFFu, 2);
    }
    void text(const std::string& s) {
        Bytes body(s.begin(), s.end());
        body.push_back(0);
        block(5, body);
    }
    void sound8(const Samples& s) {
        Bytes body{kRateByte, 0};
        append8(body, s);
        block(1, body);
    }
    // An extended block giving `rate` exactly, then the 8-bit samples it applies to.
    void extended_sound8(double rate, const Samples& s) {
        auto time_constant = static_cast<unsigned>(std::lround(65536.0 - 256'000'000.0 / rate));
        block(8, {static_cast<std::uint8_t>(time_constant & 0xFF),
                  static_cast<std::uint8_t>(time_constant >> 8), 0, 0});
        sound8(s);
    }
    void sound16(const Samples& s) {
        Bytes body;
        append(body, static_cast<std::uint32_t>(kRate16), 4);
        body.insert(body.end(), {16, 1, 4, 0, 0, 0, 0, 0});
        for (double v : s) {
            auto x = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
            append(body, static_cast<std::uint16_t>(x), 2);
        }
        block(9, body);
    }
    void silence(double seconds) {
        auto count = static_cast<unsigned>(std::lround(seconds * kRate8));
        block(3, {static_cast<std::uint8_t>((count - 1) & 0xFF),
                  static_cast<std::uint8_t>((count - 1) >> 8), kRateByte});
    }
    const Bytes& finish() {
        out_.push_back(0);
        return out_;
    }

  private:
    static void append(Bytes& b, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    static void append8(Bytes& b, const Samples& s) {
        for (double v : s) {
            b.push_back(
                static_cast<std::uint8_t>(std::lround(128.0 + std::clamp(v, -1.0, 1.0) * 127.0)));
        }
    }
    void put(std::uint32_t v, int n) { append(out_, v, n); }
    void block(int type, const Bytes& body) {
        out_.push_back(static_cast<std::uint8_t>(type));
        append(out_, static_cast<std::uint32_t>(body.size()), 3);
        out_.insert(out_.end(), body.begin(), body.end());
    }
    Bytes out_;
};

// A tone whose pitch glides from `from` to `to` hertz (exponentially), with the second and
// third harmonics for body, a short attack and an exponential decay of `decay` seconds.
Samples voice(double rate, double seconds, double from, double to, double decay, double gain) {
    auto n = static_cast<std::size_t>(seconds * rate);
    Samples s(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double hertz = from * std::pow(to / from, t / seconds);
        phase += 2.0 * std::numbers::pi * hertz / rate;
        double wave = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase);
        double attack = std::min(1.0, t / 0.012);
        double release = std::min(1.0, (seconds - t) / 0.03);
        s[i] = gain * wave / 1.65 * attack * release * std::exp(-t / decay);
    }
    return s;
}

Samples mixed(Samples a, const Samples& b) {
    if (b.size() > a.size()) a.resize(b.size(), 0.0);
    for (std::size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

// A rising chirp, a breath, and a bright ping of a fifth: the plotter is about to start.
Bytes start_sound() {
    VocWriter w;
    w.text("trstest: start of a drawing");
    w.sound8(voice(kRate8, 0.55, 330.0, 990.0, 1.5, 0.8));
    w.silence(0.06);
    w.sound16(mixed(voice(kRate16, 0.42, 1320.0, 1320.0, 0.15, 0.55),
                    voice(kRate16, 0.42, 1980.0, 1980.0, 0.12, 0.35)));
    return w.finish();
}

// A falling two-tone, G then a long C that sags a little: the drawing is done.
Bytes end_sound() {
    VocWriter w;
    w.text("trstest: end of a drawing");
    w.sound16(voice(kRate16, 0.35, 784.0, 784.0, 0.6, 0.8));
    w.silence(0.05);
    w.extended_sound8(kRate16, voice(kRate16, 0.65, 523.25, 494.0, 0.45, 0.8));
    return w.finish();
}

bool write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "make_voc: cannot write " << path << "\n";
        return false;
    }
    std::cout << path << ": " << bytes.size() << " bytes\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "data";
    bool ok = write_file(dir + "/trsstart.voc", start_sound());
    ok = write_file(dir + "/trsend.voc", end_sound()) && ok;
    return ok ? 0 : 1;
}
