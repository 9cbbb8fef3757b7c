// Fakes of every platform interface, and a world that bundles them for tests.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/context.hpp"
#include "platform/errors.hpp"
#include "platform/platform.hpp"
#include "platform/transfer_pacing.hpp"

namespace trs::fake {

// Thrown when the program waits for a key and the script has none left: the test's way of
// stopping a program that would otherwise wait for ever.
struct ScriptExhausted {};

class Terminal : public trs::Terminal {
  public:
    // Keys as key text: "a", "\r", or extended("H") and the named helpers below.
    void type(const std::string& key) { keys.push_back(key); }
    void type_text(const std::string& text) {
        for (char c : text) keys.emplace_back(1, c);
    }

    void show(const ScreenModel&) override { ++shows; }
    std::string poll_key() override {
        ++polls;
        if (signal_after_keys && keys.empty()) throw SignalExit{*signal_after_keys};
        if (keys.empty()) {
            // A loop that polls without ever resting (a movement function) ends here once the
            // script is over.
            if (++idle_polls > kIdlePollLimit) throw ScriptExhausted{};
            return {};
        }
        idle_polls = 0;
        std::string k = keys.front();
        keys.pop_front();
        return k;
    }
    void wait_for_input(int) override {
        ++waits;
        if (keys.empty()) throw ScriptExhausted{};
    }
    void flush_input() override { ++flushes; }
    void suspend() override { ++suspends; }
    void resume(const ScreenModel&) override { ++resumes; }

    std::deque<std::string> keys;
    std::optional<int> signal_after_keys;
    static constexpr int kIdlePollLimit = 1000;
    int idle_polls = 0;
    int shows = 0, polls = 0, waits = 0, flushes = 0, suspends = 0, resumes = 0;
};

std::string extended(int scan);
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
std::string up();
std::string down();
std::string page_up();
std::string page_down();

class Device : public trs::PlotterDevice {
  public:
    explicit Device(std::string& sink, std::vector<std::string>& writes, int& fail_after,
                    std::string fail_message)
        : sink_(sink),
          writes_(writes),
          fail_after_(fail_after),
          message_(std::move(fail_message)) {}
    void write(std::string_view bytes) override;
    void close() override { closed = true; }
    bool closed = false;

  private:
    std::string& sink_;
    std::vector<std::string>& writes_;
    int& fail_after_;
    std::string message_;
};

class Devices : public trs::DeviceOpener {
  public:
    std::unique_ptr<trs::PlotterDevice> open_plotter(std::string_view name) override;

    std::string output;               // every byte written to the plotter
    std::vector<std::string> writes;  // one entry per write call
    std::string open_error;           // non-empty: opening fails with this message
    int fail_after = -1;              // >= 0: that many writes succeed, then they fail
    std::string write_error = "Device I/O error";
    int opens = 0;
};

class Shell : public trs::Shell {
  public:
    void run(std::string_view command_line) override;
    std::vector<std::string> commands;
    std::string start_error;  // non-empty: the interpreter cannot start
    std::map<std::string, std::function<void()>, std::less<>> actions;
};

class Clock : public trs::Clock {
  public:
    Date today() override { return date; }
    double seconds_since_midnight() override {
        if (!readings.empty()) {
            now = readings.front();
            readings.pop_front();
        }
        return now;
    }
    double monotonic_seconds() override { return monotonic; }
    Date date{5, 1, 2024};
    double now = 0.0;
    double monotonic = 0.0;
    std::deque<double> readings;
};

class Environment : public trs::Environment {
  public:
    std::optional<std::string> get(std::string_view name) override {
        if (auto it = vars.find(std::string(name)); it != vars.end()) return it->second;
        return std::nullopt;
    }
    std::map<std::string, std::string> vars;
};

class Random : public trs::RandomSource {
  public:
    float next() override {
        if (values.empty()) return 0.5f;
        float v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<float> values;
};

// Records what the program asks of the speaker; plays nothing and never waits. Beeps are
// counted, not logged, so that the events show the tunes, tones and silences in order.
class Speaker : public trs::Speaker {
  public:
    explicit Speaker(const std::string& plotter_output) : output_(plotter_output) {}
    void play(std::string_view tune) override {
        if (on_play) on_play(tune);
        log("play " + std::string(tune));
    }
    void tone(int hertz, float ticks) override {
        log("tone " + std::to_string(hertz) + " " + std::to_string(ticks));
    }
    void beep() override { ++beeps; }
    void silence() override { log("silence"); }

    std::vector<std::string> events;
    std::vector<std::size_t> output_at_event;  // plotter bytes sent when each event came
    std::function<void(std::string_view)> on_play;
    int beeps = 0;

  private:
    void log(std::string e) {
        events.push_back(std::move(e));
        output_at_event.push_back(output_.size());
    }
    const std::string& output_;
};

// A record file over a string of `Files`; every operation can be made to fail.
class RecordFile : public trs::RecordFile {
  public:
    RecordFile(std::string& bytes, std::size_t length, std::vector<std::string>& log,
               std::string& fail_on)
        : bytes_(bytes), length_(length), log_(log), fail_on_(fail_on) {}
    std::string read_first_record() override;
    void write_first_record(std::string_view bytes) override;
    void close() override;

  private:
    void step(const std::string& what);
    std::string& bytes_;
    std::size_t length_;
    std::vector<std::string>& log_;
    std::string& fail_on_;
};

class Files : public trs::FileSystem {
  public:
    FileContent read_file(std::string_view name) override {
        if (auto it = files.find(std::string(name)); it != files.end()) {
            return {FileContent::Status::ok, it->second};
        }
        return {FileContent::Status::missing, {}};
    }
    std::unique_ptr<trs::RecordFile> open_record_file(std::string_view name,
                                                      std::size_t length) override;

    std::map<std::string, std::string> files;
    // "open", "read", "write" or "close": that step fails with "Device I/O error"
    std::string fail_on;
    // Every record-file step in order: "open NAME", "read", "write N", "close"
    std::vector<std::string> log;
};

// Time that passes only when somebody sleeps: a paced device runs instantly and the total of
// its sleeps is its time.
class PaceClock : public trs::PaceClock {
  public:
    std::int64_t now_ns() override { return now; }
    void sleep_until_ns(std::int64_t deadline_ns) override {
        ++sleeps;
        if (deadline_ns > now) now = deadline_ns;
    }
    std::int64_t now = 1'000'000'000;
    int sleeps = 0;
};

// One fake time for the program's clock (its stopwatch) and the driver's pacing clock: time
// passes only while the device waits, so a whole drawing test runs at once, and the stopwatch
// reads exactly the simulated time the plotter took.
class SharedClock : public trs::Clock, public trs::PaceClock {
  public:
    Date today() override { return {5, 1, 2024}; }
    // The day starts at 10:00, so no stretch crosses midnight.
    double seconds_since_midnight() override { return 36000.0 + static_cast<double>(ns) / 1e9; }
    double monotonic_seconds() override { return static_cast<double>(ns) / 1e9; }
    std::int64_t now_ns() override { return ns; }
    void sleep_until_ns(std::int64_t deadline_ns) override { ns = std::max(ns, deadline_ns); }
    std::int64_t ns = 0;
};

// Every fake, a screen and the platform bundle over them.
struct World {
    Terminal terminal;
    Devices devices;
    Shell shell;
    Clock clock;
    Environment environment;
    Random rng;
    Speaker speaker{devices.output};
    Files files;
    ScreenModel screen;
    Platform platform{terminal, devices, shell, clock, environment, rng, speaker, files};
};

}  // namespace trs::fake
