/*
 * Spreads bytes over time with one running timestamp, the moment the next byte may go.
 * TransferPacer::send hands over whatever is due, moves the timestamp on by one pause for each
 * byte, and sleeps until it through the PaceClock. A late wake-up is made good by sending the
 * overdue bytes together.
 */
#include "platform/transfer_pacing.hpp"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/errors.hpp"
#include "platform/signals.hpp"

namespace trs {

std::int64_t SteadyPaceClock::now_ns() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SteadyPaceClock::sleep_until_ns(std::int64_t deadline_ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline_ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(deadline_ns % 1'000'000'000);
    // The deadline is absolute, so sleeping again after a harmless signal such as a resize does
    // not lengthen the wait.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        if (const int signo = signals::pending_exit_signal()) throw SignalExit{signo};
    }
}

std::int64_t pause_after_byte_ns(std::int16_t transfer_constant) {
    // 125 gives 131 x 8 000 = 1 048 000 ns, and -1 becomes 255 and gives 8 000. The result is at
    // least 8 000, so send can divide by it.
    const int c = static_cast<std::uint8_t>(transfer_constant & 0xFF);
    return static_cast<std::int64_t>(256 - c) * 8'000;
}

std::int16_t read_transfer_constant(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kDeliveredTransferConstant;
    unsigned char record[kDriverRecordLength];
    ssize_t n;
    do {
        n = ::pread(fd, record, sizeof record, 0);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof record)) return kDeliveredTransferConstant;
    return static_cast<std::int16_t>(record[kTransferConstantOffset] |
                                     (record[kTransferConstantOffset + 1] << 8));
}

void TransferPacer::send(std::string_view bytes,
                         const std::function<void(std::string_view)>& write) {
    // After a rest between statements the first byte goes at once and the pace counts from
    // there; the rest is not made up for with a burst.
    if (const std::int64_t start = clock_.now_ns(); next_ns_ < start - pause_ns_) next_ns_ = start;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::int64_t now = clock_.now_ns();
        if (next_ns_ > now) {
            clock_.sleep_until_ns(next_ns_);
            continue;
        }
        // With a pause of 8 000 ns and 20 000 ns of delay, 2 + 1 = 3 bytes are due; the timestamp
        // then moves 24 000 on, 4 000 ahead of now.
        const auto due = static_cast<std::size_t>((now - next_ns_) / pause_ns_) + 1;
        const std::size_t count = std::min(due, bytes.size() - i);
        write(bytes.substr(i, count));
        i += count;
        next_ns_ += static_cast<std::int64_t>(count) * pause_ns_;
    }
    // The driver waits after the last byte too.
    if (!bytes.empty()) {
        while (clock_.now_ns() < next_ns_) clock_.sleep_until_ns(next_ns_);
    }
}

}  // namespace trs
