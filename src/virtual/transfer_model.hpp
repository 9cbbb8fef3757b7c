// The K318's parallel port, as the virtual device simulates it. The driver hands the plotter
// one byte at a time and pauses (256 - c) x 8 us after each, for the transfer constant c of
// its driver file. The plotter's firmware looks at the port's latch at a fixed rate, at most
// `latch_bytes_per_second` times a second, and takes the byte it finds there into its input
// buffer. A byte that arrives while the latch still holds one not yet taken overwrites it:
// the earlier byte is lost, the later one goes on. Nothing reports the loss; the commands just
// come out damaged, which is what the tuning drawing of Test 6 shows.
//
// With the default 1000 looks a second (one every 1000 us) the driver's pace is clean up to
// c = 131 (1000 us a byte): two bytes never fall between the same two looks. From c = 132
// (992 us) one byte in 125 is lost, at 135 (968 us) one in 31, at 150 (848 us) one in 7, so
// the damage grows the further the constant is raised; the delivered 125 (1048 us, about
// 954 bytes a second) draws cleanly. The loss is deterministic: the looks fall on a fixed
// grid counted from the moment the device was opened, so the same bytes at the same times
// lose the same bytes.
#pragma once

#include <cstdint>

namespace trs::vplot {

struct TransferParameters {
    std::int64_t latch_bytes_per_second = 1000;
};

class PortLatch {
  public:
    PortLatch(TransferParameters parameters, std::int64_t epoch_ns);

    std::int64_t look_period_ns() const { return period_ns_; }

    // The look that takes a byte arriving at `arrival_ns`: the first at or after it.
    std::int64_t taken_at(std::int64_t arrival_ns) const;

    // Whether a byte that arrived at `earlier_ns` is still in the latch, overwritten, when the
    // next one arrives at `later_ns`. A byte arriving exactly at a look comes after it.
    bool overwrites(std::int64_t earlier_ns, std::int64_t later_ns) const {
        return later_ns < taken_at(earlier_ns);
    }

  private:
    std::int64_t period_ns_;
    std::int64_t epoch_ns_;
};

}  // namespace trs::vplot
