#include "virtual/transfer_model.hpp"

#include <algorithm>

namespace trs::vplot {

PortLatch::PortLatch(TransferParameters parameters, std::int64_t epoch_ns)
    : period_ns_(1'000'000'000 / std::max<std::int64_t>(parameters.latch_bytes_per_second, 1)),
      epoch_ns_(epoch_ns) {}

std::int64_t PortLatch::taken_at(std::int64_t arrival_ns) const {
    const std::int64_t since = arrival_ns - epoch_ns_;
    // Division truncates towards zero; one more look rounds it up on either side of the epoch.
    std::int64_t looks = since / period_ns_;
    if (looks * period_ns_ < since) ++looks;
    return epoch_ns_ + looks * period_ns_;
}

}  // namespace trs::vplot
