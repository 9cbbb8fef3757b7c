#include "platform/note_queue.hpp"

#include "platform/audio_output.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace trs {
namespace {

// Time passes only when the queue sleeps.
class FakeTimer : public Timer {
  public:
    double now() override { return t; }
    void sleep_until(double seconds) override {
        if (seconds > t) t = seconds;
        ++sleeps;
    }
    double t = 100.0;
    int sleeps = 0;
};

constexpr const char* kStartTune = "T170O3AAFGL2AL4BGL2A";
constexpr const char* kEndTune = "MBL4O2EAGABO3CO2BO3CDE.P3L5GGL4E..AGAGE.EDCDCO2A...";
constexpr double kQuarter = 60.0 / 170.0;
constexpr double kStartTuneSeconds = 10 * kQuarter;  // six quarters and two halves

class NoteQueueTest : public ::testing::Test {
  protected:
    FakeTimer timer;
    std::vector<double> bells;  // when the terminal bell rang
    NoteQueue queue{timer, [this] { bells.push_back(timer.t); }};
};

TEST_F(NoteQueueTest, ForegroundTuneReturnsWhenItHasPlayed) {
    queue.play(kStartTune);
    EXPECT_NEAR(timer.t, 100.0 + kStartTuneSeconds, 1e-9);
    std::vector<Segment> played = queue.scheduled();
    ASSERT_EQ(played.size(), 8u);
    EXPECT_EQ(played[0], (Segment{100.0, 100.0 + kQuarter * 7 / 8, 440.0f}));
    EXPECT_NEAR(played[1].start, 100.0 + kQuarter, 1e-9);
    EXPECT_FLOAT_EQ(played[2].hertz, 349.22824f);
    EXPECT_NEAR(played[4].end - played[4].start, 2 * kQuarter * 7 / 8, 1e-9);
    EXPECT_FALSE(queue.background());
}

TEST_F(NoteQueueTest, EndTuneQueuesAndTheModeStaysBackgroundForGood) {
    queue.play(kStartTune);
    double after_start = timer.t;
    queue.play(kEndTune);
    EXPECT_EQ(timer.t, after_start);  // returned at once
    EXPECT_TRUE(queue.background());
    std::vector<Segment> queued = queue.scheduled();
    ASSERT_EQ(queued.size(), 8u + 24u);  // 25 notes, of which the pause P3 sounds nothing
    EXPECT_EQ(queued[8].start, after_start);
    double end_tune_end = queued.back().end;

    // Later tunes and tones only queue, after what is already there.
    queue.play(kStartTune);
    queue.tone(440, 18.2f);
    EXPECT_EQ(timer.t, after_start);
    queued = queue.scheduled();
    ASSERT_EQ(queued.size(), 32u + 8u + 1u);
    EXPECT_GT(queued[32].start, end_tune_end);
    EXPECT_NEAR(queued.back().end - queued.back().start, 1.0, 1e-6);
}

TEST_F(NoteQueueTest, ForegroundTonesWaitInTurn) {
    queue.tone(700, 7.0f);
    queue.tone(5000, 3.64f);
    std::vector<Segment> played = queue.scheduled();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NEAR(played[0].end - played[0].start, 7.0 / 18.2, 1e-6);
    EXPECT_NEAR(played[1].start, played[0].end, 1e-9);  // no gap, no overlap
    EXPECT_NEAR(timer.t, 100.0 + 7.0 / 18.2 + 0.2, 1e-6);
    queue.tone(440, 0.0f);  // nothing to sound
    EXPECT_EQ(queue.scheduled().size(), 2u);
}

TEST_F(NoteQueueTest, SilenceDiscardsTheQueueAtOnce) {
    queue.play(kEndTune);
    timer.t += 1.0;
    queue.silence();
    EXPECT_TRUE(queue.scheduled().empty());
    EXPECT_FALSE(queue.sounds_after(timer.t));
    // The next note starts now, not after the discarded tune.
    queue.tone(440, 18.2f);
    EXPECT_EQ(queue.scheduled().front().start, timer.t);
}

TEST_F(NoteQueueTest, BeepWaitsForTheQueueThenSounds) {
    queue.play(kEndTune);
    double tune_end = 100.0;
    for (const Segment& s : queue.scheduled()) tune_end = std::max(tune_end, s.end);
    queue.beep();
    // The bell rings after the last note (and its rest) and the call returns when it ends.
    ASSERT_EQ(bells.size(), 1u);
    EXPECT_GE(bells[0], tune_end);
    Segment bell = queue.scheduled().back();
    EXPECT_EQ(bell.hertz, NoteQueue::kBellHertz);
    EXPECT_EQ(bell.start, bells[0]);
    EXPECT_NEAR(timer.t, bell.start + NoteQueue::kBellSeconds, 1e-9);

    // With nothing queued the beep lasts its own quarter second.
    double before = timer.t;
    queue.beep();
    EXPECT_NEAR(timer.t - before, NoteQueue::kBellSeconds, 1e-9);
}

TEST_F(NoteQueueTest, ForegroundNotesBeforeMbPlayBeforeTheCallGoesOn) {
    queue.play("O3L4AMBA");
    std::vector<Segment> queued = queue.scheduled();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_NEAR(timer.t, 100.5, 1e-9);  // waited for the first A only
    EXPECT_TRUE(queue.background());
}

TEST_F(NoteQueueTest, NotesStartNoEarlierThanTheAudioThreadHasRendered) {
    queue.set_rendered_until(100.04);
    queue.play("MBO3A");
    EXPECT_EQ(queue.scheduled().front().start, 100.04);
}

TEST(NoteQueueSampling, FrequenciesFollowTheTimeline) {
    FakeTimer timer;
    timer.t = 0.0;
    NoteQueue queue{timer};
    queue.play("MBT120L4MLO3AP4B");  // A for 0.5 s, a pause of 0.5 s, B for 0.5 s
    std::vector<float> hertz(8);
    queue.sample_frequencies(0.25, 0.25, hertz);
    EXPECT_EQ(hertz,
              (std::vector<float>{440.0f, 0.0f, 0.0f, 493.8833f, 493.8833f, 0.0f, 0.0f, 0.0f}));
}

// Without a sound card every wait lasts as long as with one: the silent output takes samples
// at the rate a device plays them, a buffer ahead.
TEST(SilentOutput, TakesSamplesInRealTime) {
    FakeTimer timer;
    auto out = make_silent_output(timer, 48000, 480, 1920);
    std::vector<std::int16_t> period(480);
    for (int i = 0; i < 100; ++i) out->write(period);  // one second
    EXPECT_NEAR(timer.t, 100.0 + 1.0 - 0.04, 1e-9);    // the last 40 ms are in the buffer
    out->drain();
    EXPECT_NEAR(timer.t, 101.0, 1e-9);
    // Dropped, it starts again from now.
    out->write(period);
    out->drop();
    out->drain();
    EXPECT_NEAR(timer.t, 101.0, 1e-9);
}

}  // namespace
}  // namespace trs
