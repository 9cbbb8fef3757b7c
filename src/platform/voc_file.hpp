// Creative Voice Files, decoded by hand: the common libraries refuse files of several sound
// blocks and ignore the compression byte, and the sound files we ship are made of several.
//
// A file is a 26-byte header ("Creative Voice File" 0x1A, the offset of the first block, the
// version and its check word ~version + 0x1234) and blocks of a type byte and a 24-bit
// little-endian length. Unsigned 8-bit and signed 16-bit PCM are played, in mono or stereo
// (mixed to mono); compressed (ADPCM, A-law, mu-law) data is refused. Repeat blocks play
// their part once.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace trs {

class VocError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct VocSound {
    double rate = 0.0;           // of the first block with a rate; later blocks are resampled to it
    std::vector<float> samples;  // mono, -1 to 1
};

// Throws VocError with a one-line reason ("truncated block at offset 58", "4-bit ADPCM
// compression is not supported") for anything it cannot play. Reads nothing outside `bytes`.
VocSound decode_voc(std::span<const std::uint8_t> bytes);

// Linear interpolation from `from_rate` to `to_rate`.
std::vector<float> resample_linear(std::span<const float> samples, double from_rate,
                                   double to_rate);

}  // namespace trs
