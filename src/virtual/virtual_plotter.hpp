// The simulated K318 behind its port, on a simulated time line in nanoseconds: bytes arrive
// through the port latch into the input buffer, the plotter reads them one by one and carries
// out what they complete, at the pace of the mechanics model. No clock is read here; the
// virtual device moves the time line along its own clock.
//
// The plotter reads the next byte as soon as it has been taken from the latch and the plotter
// stands still. A byte occupies the buffer from its arrival until the plotter is done with it:
// at once for a byte that completes nothing, after the movement for one that completes a
// command or a point. The driver may hand over a byte only while the buffer has room, and a
// line end (CR or LF) only when the buffer is empty and the plotter stands still: the K318
// works line by line, so a statement's write ends with the statement carried out.
#pragma once

#include <cstdint>
#include <deque>

#include "virtual/interpreter.hpp"
#include "virtual/mechanics.hpp"
#include "virtual/transfer_model.hpp"

namespace trs::vplot {

// Forwards every event to two sinks (the second may be null).
class PlotTee : public PlotSink {
  public:
    PlotTee(PlotSink& first, PlotSink* second) : a_(first), b_(second) {}
    void initialize() override {
        a_.initialize();
        if (b_) b_->initialize();
    }
    void pen(bool down) override {
        a_.pen(down);
        if (b_) b_->pen(down);
    }
    void move_to(Point to) override {
        a_.move_to(to);
        if (b_) b_->move_to(to);
    }
    void label_begin(std::string_view text) override {
        a_.label_begin(text);
        if (b_) b_->label_begin(text);
    }
    void label_end() override {
        a_.label_end();
        if (b_) b_->label_end();
    }
    void beep() override {
        a_.beep();
        if (b_) b_->beep();
    }

  private:
    PlotSink& a_;
    PlotSink* b_;
};

struct PlotterSettings {
    MechanicsParameters mechanics;
    TransferParameters transfer;
    // The simulation runs this many times faster: it divides the mechanics' times, never the
    // port's (so the tuning of the transfer constant works at any speed).
    double speed = 1.0;
};

class VirtualPlotter {
  public:
    // `picture` (may be null) receives the plotter's actions as it carries them out.
    VirtualPlotter(const PlotterSettings& settings, const StrokeFont* font, PlotSink* picture,
                   std::int64_t start_ns);
    VirtualPlotter(const VirtualPlotter&) = delete;
    VirtualPlotter& operator=(const VirtualPlotter&) = delete;

    // The earliest time from `t_ns` on at which the plotter takes `byte` into its buffer.
    std::int64_t ready_at(std::int64_t t_ns, char byte);
    // A byte reaches the port at `t_ns` (never before the previous one, and only when
    // ready_at allowed it).
    void arrive(char byte, std::int64_t t_ns);
    // Carries out everything the plotter has begun by `t_ns`.
    void advance(std::int64_t t_ns);
    // The input ends (the device is closed): everything in the buffer is carried out. Returns
    // the time at which the plotter stands still.
    std::int64_t finish();

    const Mechanics& mechanics() const { return mechanics_; }
    std::int64_t lost_bytes() const { return lost_; }
    std::int64_t bytes_read() const { return read_; }
    // When the plotter has finished the movement it is carrying out.
    std::int64_t busy_until() const { return busy_until_; }

  private:
    struct Pending {
        char byte;
        std::int64_t arrival_ns;
    };
    void read(char byte, std::int64_t at_ns);
    std::size_t occupancy(std::int64_t t_ns) const;

    double speed_;
    std::size_t capacity_;
    PortLatch latch_;
    Mechanics mechanics_;
    PlotTee tee_;
    Interpreter interpreter_;
    std::deque<Pending> buffer_;  // arrived, not yet read
    std::int64_t busy_until_;
    std::int64_t lost_ = 0;
    std::int64_t read_ = 0;
};

}  // namespace trs::vplot
