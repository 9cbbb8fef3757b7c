/*
 * Builds small voice files in memory and checks what decode_voc makes of them: a rate with float
 * samples, or the exact text of a VocError. Voc writes the header when constructed and then
 * appends blocks in call order, so a test's chain of calls is the layout of its file. A table of
 * damaged or unsupported files feeds one parameterized test, while the files read from the data
 * directory only have their duration checked. The last test gives vplay a player that counts
 * samples instead of sounding them.
 */
#include "platform/voc_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vplay.hpp"

namespace trs {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A Creative Voice File built block by block.
class Voc {
  public:
    // The magic takes 20 bytes and the three words 6, so the first block starts at offset 26, the
    // offset the refusal messages name. The check word is the inverted version plus 0x1234: 0xFEF5
    // + 0x1234, cut to 16 bits, is 0x1129.
    Voc() {
        std::string magic = "Creative Voice File\x1A";
        bytes.assign(magic.begin(), magic.end());
        put16(26);
        put16(0x010A);
        put16((~0x010Au + 0x1234u) & 0xFFFFu);
    }
    // A block is its type byte, a three-byte length with the low byte first, and the body. The
    // length counts the body alone, and returning *this lets calls be chained.
    Voc& block(int type, const Bytes& body) {
        bytes.push_back(static_cast<std::uint8_t>(type));
        put24(body.size());
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    // 8-bit unsigned samples at 1000000 / (256 - rate_byte) Hz.
    Voc& sound8(std::uint8_t rate_byte, const Bytes& samples, std::uint8_t codec = 0) {
        Bytes body{rate_byte, codec};
        body.insert(body.end(), samples.begin(), samples.end());
        return block(1, body);
    }
    Voc& sound16(std::uint32_t rate, const std::vector<std::int16_t>& samples, int codec = 4) {
        Bytes body;
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
        // With the rate before them, these bytes make a 12-byte head: 16 bits, one channel, the
        // codec as a low-first word and four reserved bytes. Codec 4 is plain signed PCM.
        body.insert(body.end(), {16, 1, static_cast<std::uint8_t>(codec),
                                 static_cast<std::uint8_t>(codec >> 8), 0, 0, 0, 0});
        for (std::int16_t s : samples) {
            body.push_back(static_cast<std::uint8_t>(s & 0xFF));
            body.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
        }
        return block(9, body);
    }
    // The terminator is a lone zero byte without a length, so it cannot go through block().
    Voc& end() {
        bytes.push_back(0);
        return *this;
    }
    Bytes bytes;

  private:
    void put16(unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void put24(std::size_t v) {
        for (int i = 0; i < 3; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Rate byte 156: 1000000 / 100 = 10000 Hz.
constexpr std::uint8_t k10kHz = 156;

TEST(VocFile, EightBitSoundSilenceAndTextBlocks) {
    Voc voc;
    // The text block adds no samples. The silence block stores its length less one, so the word 1
    // stands for two samples.
    voc.block(5, {'h', 'i', 0}).sound8(k10kHz, {128, 255, 0}).block(3, {1, 0, k10kHz}).end();
    VocSound sound = decode_voc(voc.bytes);
    EXPECT_EQ(sound.rate, 10000.0);
    // A byte v becomes (v - 128) / 128: 128 gives 0, 255 gives 127/128 and 0 gives -1. The last
    // two zeros are the silence.
    EXPECT_EQ(sound.samples, (std::vector<float>{0.0f, 127.0f / 128, -1.0f, 0.0f, 0.0f}));
}

TEST(VocFile, SixteenBitBlockAtAnotherRateIsResampledToTheFirst) {
    Voc voc;
    // Four samples at 20000 Hz last as long as two at 10000 Hz. The values come in equal pairs, so
    // each pair leaves one sample: 16384 / 32768 = 0.5, then -1.
    voc.sound8(k10kHz, {128}).sound16(20000, {16384, 16384, -32768, -32768}).end();
    VocSound sound = decode_voc(voc.bytes);
    EXPECT_EQ(sound.rate, 10000.0);
    EXPECT_EQ(sound.samples, (std::vector<float>{0.0f, 0.5f, -1.0f}));
}

TEST(VocFile, ExtendedBlockGivesTheNextSoundBlockItsRateAndStereo) {
    Voc voc;
    // Time constant 65536 - 256000000 / (2 * 10000) = 52736, 8-bit, stereo.
    voc.block(8, {0x00, 0xCE, 0, 1}).sound8(0, {255, 1, 128, 128}).end();
    // Rate byte 0 on its own would mean 1000000 / 256 = 3906.25 Hz, so a result of 10000 Hz can
    // only come from the extended block.
    VocSound sound = decode_voc(voc.bytes);
    EXPECT_EQ(sound.rate, 10000.0);
    // Four bytes are two stereo frames mixed to mono: 255 and 1 are 127/128 and -127/128, which
    // cancel to 0.
    EXPECT_EQ(sound.samples, (std::vector<float>{0.0f, 0.0f}));
}

TEST(VocFile, RepeatedPartAndContinuationPlayOnce) {
    Voc voc;
    // The continuation block has no rate or codec of its own and carries on from the sound block:
    // 192 gives 0.5, then 64 gives -0.5. The repeat count of 2 adds no copies.
    voc.block(6, {2, 0}).sound8(k10kHz, {192}).block(2, {64}).block(7, {}).block(4, {1, 0});
    VocSound sound = decode_voc(voc.bytes);  // no terminator: the file's end ends the sound
    EXPECT_EQ(sound.samples, (std::vector<float>{0.5f, -0.5f}));
}

struct Refusal {
    const char* name;
    Bytes bytes;
    const char* message;
};

Bytes truncated() {
    // The block still declares six bytes, rate, codec and four samples, but only five follow.
    Bytes b = Voc().sound8(k10kHz, {1, 2, 3, 4}).bytes;
    b.resize(b.size() - 1);
    return b;
}

Bytes cut_header() {
    Bytes b = Voc().bytes;
    // Twenty bytes keep the whole magic and drop the three words after it; the message is still
    // that of a foreign file.
    b.resize(20);
    return b;
}

Bytes bad_check_word() {
    Bytes b = Voc().end().bytes;
    // Offset 24 is the low byte of the check word, so 0x1129 turns into 0x1128 while the version
    // stays as it was.
    b[24] ^= 1;
    return b;
}

class VocRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(VocRefusal, GivesAClearReason) {
    try {
        decode_voc(GetParam().bytes);
        // Reached only if nothing was thrown; an exception of another type is not caught here and
        // fails the test through GoogleTest.
        FAIL() << "decoded";
    } catch (const VocError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, VocRefusal,
    ::testing::Values(Refusal{"adpcm", Voc().sound8(k10kHz, {1, 2}, 1).end().bytes,
                              "4-bit ADPCM compression is not supported (block at offset 26)"},
                      Refusal{"alaw", Voc().sound16(8000, {}, 6).end().bytes,
                              "A-law compression is not supported (block at offset 26)"},
                      Refusal{"truncated", truncated(), "truncated block at offset 26"},
                      Refusal{"cut_header", cut_header(), "not a Creative Voice File"},
                      Refusal{"no_length",
                              [] {
                                  Bytes b = Voc().bytes;
                                  // A type byte and just one of the three length bytes.
                                  b.insert(b.end(), {1, 5});
                                  return b;
                              }(),
                              "truncated block at offset 26"},
                      Refusal{"short_body", Voc().block(9, {0x44, 0xAC, 0, 0}).bytes,
                              "block at offset 26 is too short"},
                      Refusal{"check_word", bad_check_word(),
                              "damaged header (the check word does not match the version)"},
                      Refusal{"orphan_continuation", Voc().block(2, {1}).bytes,
                              "continuation block at offset 26 follows no sound data"},
                      Refusal{"zero_rate", Voc().sound16(0, {1}).bytes,
                              "sample rate 0 Hz is out of range (block at offset 26)"},
                      Refusal{"unknown_type", Voc().block(10, {}).bytes,
                              "unknown block type 10 at offset 26"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The sound files we ship decode, through every kind of block they are made of.
class ShippedSound : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSound, Decodes) {
    std::ifstream in(std::string(TRSTEST_SOURCE_DIR "/data/") + GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    // The extra parentheses keep this from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    VocSound sound = decode_voc(bytes);
    // Decoded sound is mono, so the sample count over the rate is the duration.
    double seconds = static_cast<double>(sound.samples.size()) / sound.rate;
    EXPECT_GE(seconds, 0.5);
    EXPECT_LE(seconds, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedSound, ::testing::Values("trsstart.voc", "trsend.voc"));

class RecordingPlayer : public SamplePlayer {
  public:
    void play_samples(std::span<const float> samples, double rate) override {
        played += samples.size();
        last_rate = rate;
    }
    std::size_t played = 0;
    double last_rate = 0.0;
};

TEST(Vplay, MissingFileIsThePlayersOwnOneLineMessage) {
    RecordingPlayer player;
    std::vector<std::string> messages;
    // The view is copied into a string, so the message can be compared after vplay has returned.
    vplay(player, "no-such-sound.voc", [&](std::string_view m) { messages.emplace_back(m); });
    EXPECT_EQ(messages,
              (std::vector<std::string>{"vplay: no-such-sound.voc: No such file or directory"}));
    EXPECT_EQ(player.played, 0u);
}

}  // namespace
}  // namespace trs
