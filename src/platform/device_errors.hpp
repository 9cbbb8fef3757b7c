// The interpreter's messages for what the operating system reports about the plotter device.
#pragma once

#include <string_view>

namespace trs {

inline constexpr std::string_view kDeviceIoError = "Device I/O error";

// The message for an errno from opening or writing the plotter device. A write that the
// system takes only in part (returns 0) is no errno: it gets kDeviceIoError.
std::string_view device_error_message(int error_number);

}  // namespace trs
