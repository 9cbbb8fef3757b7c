/*
 * Turns the bytes of a sound file into one run of mono float samples at a single rate. decode_voc
 * checks the header, then walks the blocks in order and hands sound and silence to a Decoder,
 * which converts and appends them. The first such block fixes the output rate, and blocks at other
 * rates are resampled to it. Two formats are remembered between blocks: one waiting for the next
 * type-1 block, one for continuations. Refused input throws VocError, so a partly decoded sound is
 * not returned.
 */
#include "platform/voc_file.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace trs {
namespace {

constexpr std::string_view kMagic = "Creative Voice File\x1A";
constexpr std::size_t kHeaderSize = 26;
// Both ends are inclusive: a type-1 rate byte of 255 gives exactly 1,000,000 Hz and passes.
constexpr double kMinRate = 1000.0;
constexpr double kMaxRate = 1'000'000.0;
constexpr double kMaxSeconds = 600.0;

// Codec numbers as the type-9 block has them; types 1 and 8 use 0 to 3 of the same.
constexpr int kPcm8 = 0;
constexpr int kPcm16 = 4;

// `rate` is in frames per second for one channel, whichever block type it was worked out from.
struct Format {
    double rate;
    int codec;
    int channels;
};

std::string codec_name(int codec) {
    switch (codec) {
        case 1:
            return "4-bit ADPCM compression";
        case 2:
            return "2.6-bit ADPCM compression";
        case 3:
            return "2-bit ADPCM compression";
        case 6:
            return "A-law compression";
        case 7:
            return "mu-law compression";
        case 0x200:
            return "Creative 4-bit ADPCM compression";
        default:
            return "sound format " + std::to_string(codec);
    }
}

// Little-endian, with no bounds check: the caller must know that at + 1 lies inside `b`.
unsigned read16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (static_cast<unsigned>(b[at + 1]) << 8);
}

std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
    return read16(b, at) | (static_cast<std::uint32_t>(read16(b, at + 2)) << 16);
}

// Collects the output. out_.rate stays 0 until the first sound or silence block sets it; from then
// on all lengths are counted at that rate.
class Decoder {
  public:
    void sound(std::span<const std::uint8_t> data, const Format& f, std::size_t offset) {
        check_rate(f.rate, offset);
        if (f.codec != kPcm8 && f.codec != kPcm16) {
            throw VocError(codec_name(f.codec) + " is not supported (block at offset " +
                           std::to_string(offset) + ")");
        }
        if (f.channels < 1 || f.channels > 2) {
            throw VocError(std::to_string(f.channels) +
                           " channels are not supported (block at "
                           "offset " +
                           std::to_string(offset) + ")");
        }
        std::size_t bytes = f.codec == kPcm16 ? 2 : 1;
        // The division drops an incomplete last frame: 7 bytes of 16-bit stereo give 1 frame, and
        // 3 bytes are left unread.
        std::size_t frames = data.size() / (bytes * static_cast<std::size_t>(f.channels));
        std::vector<float> mono(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < static_cast<std::size_t>(f.channels); ++c) {
                std::size_t at = (i * static_cast<std::size_t>(f.channels) + c) * bytes;
                if (bytes == 2) {
                    auto v = static_cast<std::int16_t>(read16(data, at));
                    // Dividing by 32768 maps -32768 to -1 and 32767 to just under 1. The 8-bit
                    // branch centres on 128 instead: 0 gives -1, 128 gives 0, 255 gives about
                    // 0.992.
                    sum += static_cast<float>(v) / 32768.0f;
                } else {
                    sum += (static_cast<float>(data[at]) - 128.0f) / 128.0f;
                }
            }
            // The mean of the channels, not their sum, keeps stereo within -1 to 1.
            mono[i] = sum / static_cast<float>(f.channels);
        }
        append(mono, f.rate, offset);
    }

    void silence(std::size_t count, double rate, std::size_t offset) {
        check_rate(rate, offset);
        // Silence at the start of a file fixes the output rate too, so sound that follows is
        // resampled to the rate of the silence.
        if (out_.rate == 0.0) out_.rate = rate;
        // `count` is in samples at the block's own rate: 8000 at 8000 Hz is one second and becomes
        // 11025 zeros when the output runs at 11025 Hz.
        auto n =
            static_cast<std::size_t>(std::lround(static_cast<double>(count) * out_.rate / rate));
        check_length(n, offset);
        out_.samples.resize(out_.samples.size() + n, 0.0f);
    }

    VocSound finish() { return std::move(out_); }

  private:
    static void check_rate(double rate, std::size_t offset) {
        // The negated test also refuses NaN. A type-9 block can state a rate of 0, which has to
        // stop here because later steps divide by the rate.
        if (!(rate >= kMinRate && rate <= kMaxRate)) {
            throw VocError("sample rate " + std::to_string(std::lround(rate)) +
                           " Hz is out of range (block at offset " + std::to_string(offset) + ")");
        }
    }
    // Call it before growing the samples and after out_.rate is set; with a rate of 0 the limit
    // would be 0 samples. At 8000 Hz the limit is 4,800,000.
    void check_length(std::size_t more, std::size_t offset) const {
        if (static_cast<double>(out_.samples.size() + more) > kMaxSeconds * out_.rate) {
            throw VocError("sound longer than " + std::to_string(static_cast<int>(kMaxSeconds)) +
                           " seconds (block at offset " + std::to_string(offset) + ")");
        }
    }
    void append(const std::vector<float>& mono, double rate, std::size_t offset) {
        if (out_.rate == 0.0) out_.rate = rate;
        // Rates from a time constant are rarely whole numbers. Rate byte 165 gives 1,000,000 / 91
        // = 10989.01 Hz, and a type-9 block of 10989 Hz is then copied as it is rather than
        // resampled.
        if (std::abs(rate - out_.rate) < 0.5) {
            check_length(mono.size(), offset);
            out_.samples.insert(out_.samples.end(), mono.begin(), mono.end());
            return;
        }
        // Checked before converting: a slow block resampled to a fast rate grows a lot.
        check_length(static_cast<std::size_t>(static_cast<double>(mono.size()) * out_.rate / rate),
                     offset);
        std::vector<float> converted = resample_linear(mono, rate, out_.rate);
        out_.samples.insert(out_.samples.end(), converted.begin(), converted.end());
    }

    VocSound out_;
};

}  // namespace

VocSound decode_voc(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), kMagic.size()) != kMagic) {
        throw VocError("not a Creative Voice File");
    }
    // The three header words follow directly on the 20 bytes of kMagic; the size check above
    // covers them.
    std::size_t pos = read16(bytes, 20);
    unsigned version = read16(bytes, 22);
    unsigned check = read16(bytes, 24);
    // The mask cuts the sum to 16 bits, since ~version sets the high bits of the unsigned as well.
    // Version 0x010A gives 0xFEF5 + 0x1234 = 0x11129, so the check word is 0x1129.
    if (check != ((~version + 0x1234u) & 0xFFFFu)) {
        throw VocError("damaged header (the check word does not match the version)");
    }
    // An offset equal to the file size passes: there are no blocks then, and the result is an
    // empty sound with rate 0.
    if (pos < kHeaderSize || pos > bytes.size()) {
        throw VocError("damaged header (the first block lies outside the file)");
    }

    Decoder decoder;
    std::optional<Format> extended;  // a type-8 block's format, for the next type-1 block
    std::optional<Format> last;      // the format that a continuation block carries on
    // A file may end without its terminator: what was there is played.
    while (pos < bytes.size() && bytes[pos] != 0) {
        std::size_t offset = pos;
        unsigned type = bytes[pos];
        // The terminator is a single byte without a length, so the loop condition must test for it
        // before four bytes are asked for.
        if (bytes.size() - pos < 4) {
            throw VocError("truncated block at offset " + std::to_string(offset));
        }
        std::size_t length = bytes[pos + 1] | (static_cast<std::size_t>(bytes[pos + 2]) << 8) |
                             (static_cast<std::size_t>(bytes[pos + 3]) << 16);
        pos += 4;
        // Compared with the bytes that remain, so that no sum of position and length can overflow;
        // pos is at most the size here.
        if (length > bytes.size() - pos) {
            throw VocError("truncated block at offset " + std::to_string(offset));
        }
        std::span<const std::uint8_t> body = bytes.subspan(pos, length);
        // Moved on before the switch, so a case that ignores its body still leads to the next
        // block.
        pos += length;
        auto too_short = [&](std::size_t need) {
            if (body.size() < need) {
                throw VocError("block at offset " + std::to_string(offset) + " is too short");
            }
        };

        switch (type) {
            case 1: {  // sound data: rate byte, codec byte, samples
                too_short(2);
                // The byte is at most 255, so the divisor is at least 1. Rate byte 131 gives
                // 1,000,000 / 125 = 8000 Hz.
                Format f{1'000'000.0 / (256 - body[0]), body[1], 1};
                // A waiting type-8 format replaces this block's own rate and codec, and is cleared
                // so that it applies once. Storing the result in `last` lets a continuation keep
                // the stereo flag too.
                if (extended) f = *std::exchange(extended, std::nullopt);
                decoder.sound(body.subspan(2), f, offset);
                last = f;
                break;
            }
            case 2:  // continuation of the sound data before it
                if (!last) {
                    throw VocError("continuation block at offset " + std::to_string(offset) +
                                   " follows no sound data");
                }
                // The body is samples from its first byte. Silence and markers in between leave
                // `last` as it was.
                decoder.sound(body, *last, offset);
                break;
            case 3:  // silence: length - 1 in samples, rate byte
                too_short(3);
                // The stored count is one less than the real one: 0 means 1 sample, 65535 means
                // 65536.
                decoder.silence(read16(body, 0) + 1u, 1'000'000.0 / (256 - body[2]), offset);
                break;
            case 4:  // marker
            case 5:  // text
            case 6:  // repeat start: the repeated part plays once
            case 7:  // repeat end
                break;
            case 8: {  // extended: time constant, codec, stereo flag, for the next type-1 block
                too_short(4);
                // Flag 0 is mono and 1 is stereo; a larger flag gives 3 channels or more, which
                // sound() refuses once a type-1 block uses the format.
                int channels = body[3] + 1;
                // The time constant covers all channels together, hence the factor. For stereo
                // with 49536, the divisor is 2 * 16000 and the rate 256,000,000 / 32000 = 8000 Hz.
                double divisor = channels * (65536.0 - read16(body, 0));
                extended = Format{256'000'000.0 / divisor, body[2], channels};
                break;
            }
            case 9: {  // new sound data: 32-bit rate, bits, channels, 16-bit codec, reserved
                too_short(12);
                Format f{static_cast<double>(read32(body, 0)), static_cast<int>(read16(body, 6)),
                         body[5]};
                int bits = body[4];
                // Sample width is tested for the PCM codecs alone, so a compressed block gets the
                // message that names its compression from sound().
                if ((f.codec == kPcm8 && bits != 8) || (f.codec == kPcm16 && bits != 16)) {
                    throw VocError(std::to_string(bits) +
                                   "-bit samples are not supported "
                                   "(block at offset " +
                                   std::to_string(offset) + ")");
                }
                decoder.sound(body.subspan(12), f, offset);
                last = f;
                break;
            }
            default:
                throw VocError("unknown block type " + std::to_string(type) + " at offset " +
                               std::to_string(offset));
        }
    }
    return decoder.finish();
}

std::vector<float> resample_linear(std::span<const float> samples, double from_rate,
                                   double to_rate) {
    std::vector<float> out;
    // The negated tests catch NaN rates as well as zero and negative ones, before the division.
    if (samples.empty() || !(from_rate > 0.0) || !(to_rate > 0.0)) return out;
    double ratio = from_rate / to_rate;
    // From 8000 to 16000 Hz the ratio is 0.5, so 100 samples become 200. Output 199 lies at
    // position 99.5, past the last input sample, and repeats that sample because `b` falls back to
    // `a`.
    auto n = static_cast<std::size_t>(std::floor(static_cast<double>(samples.size()) / ratio));
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double pos = static_cast<double>(i) * ratio;
        // The clamp keeps the index valid should rounding carry a position up to the end of the
        // input.
        auto k = std::min(static_cast<std::size_t>(pos), samples.size() - 1);
        double frac = pos - static_cast<double>(k);
        float a = samples[k];
        float b = k + 1 < samples.size() ? samples[k + 1] : a;
        out[i] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}

}  // namespace trs
