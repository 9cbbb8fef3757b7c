// The driver's pacing of the bytes it hands to the plotter: after each byte it waits
// (256 - c) x 8 microseconds, for the transfer constant c of the driver file taken as a byte.
// A smaller constant sends more slowly: 125 gives about 950 bytes a second, 255 about 125 000.
// The Linux printer drivers pace nothing themselves, so this is the only pacing there is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace trs {

// Monotonic time for the pacing, in nanoseconds; a fake drives it in tests.
class PaceClock {
  public:
    virtual ~PaceClock() = default;
    virtual std::int64_t now_ns() = 0;
    // Returns at `deadline_ns` or a little later, costing no processor time meanwhile.
    virtual void sleep_until_ns(std::int64_t deadline_ns) = 0;
};

class SteadyPaceClock : public PaceClock {
  public:
    std::int64_t now_ns() override;
    // Throws SignalExit when a terminating signal arrives while it sleeps.
    void sleep_until_ns(std::int64_t deadline_ns) override;
};

inline constexpr std::int16_t kDeliveredTransferConstant = 125;
inline constexpr std::size_t kDriverRecordLength = 267;
inline constexpr std::size_t kTransferConstantOffset = 265;

// The pause after each byte for a transfer constant, taken as a byte.
std::int64_t pause_after_byte_ns(std::int16_t transfer_constant);

// The transfer constant of a driver file's first record (the word at offset 265, low byte
// first), or the delivered value when the file is absent or shorter than the record.
std::int16_t read_transfer_constant(const std::string& path);

class TransferPacer {
  public:
    TransferPacer(PaceClock& clock, std::int16_t transfer_constant)
        : clock_(clock), pause_ns_(pause_after_byte_ns(transfer_constant)) {}

    // Hands `bytes` to `write` at the driver's pace and returns after the pause that follows
    // the last byte. Bytes whose time has come go in one call: below the sleep's granularity
    // the pace is kept on average, not by sleeping after every byte.
    void send(std::string_view bytes, const std::function<void(std::string_view)>& write);

    std::int64_t pause_ns() const { return pause_ns_; }

  private:
    PaceClock& clock_;
    std::int64_t pause_ns_;
    std::int64_t next_ns_ = 0;  // when the next byte may go
};

}  // namespace trs
