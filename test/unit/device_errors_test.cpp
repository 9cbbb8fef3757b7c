/*
 * Checks the translation of errno values into the interpreter's fixed device messages, one table
 * row for each number tested. Several numbers share a message, and those without one of their own
 * end in the general "Device I/O error".
 */
#include "platform/device_errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace trs {
namespace {

struct ErrnoCase {
    int error_number;
    const char* message;
};

class DeviceErrorTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(DeviceErrorTest, MapsToInterpreterMessage) {
    EXPECT_EQ(device_error_message(GetParam().error_number), GetParam().message)
        << std::strerror(GetParam().error_number);
}

// EAGAIN and EWOULDBLOCK are the same number on Linux, so their rows must name the same message.
// 0, which is no error at all, also gets the general text instead of an empty one.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceErrorTest,
    ::testing::Values(ErrnoCase{ENOSPC, "Out of paper"}, ErrnoCase{EIO, "Device fault"},
                      ErrnoCase{EAGAIN, "Device timeout"}, ErrnoCase{EWOULDBLOCK, "Device timeout"},
                      ErrnoCase{ETIMEDOUT, "Device timeout"},
                      ErrnoCase{ENODEV, "Device unavailable"},
                      ErrnoCase{ENXIO, "Device unavailable"},
                      ErrnoCase{ENOENT, "Device unavailable"},
                      ErrnoCase{ENOTDIR, "Device unavailable"},
                      ErrnoCase{EACCES, "Permission denied"}, ErrnoCase{EPERM, "Permission denied"},
                      ErrnoCase{EROFS, "Permission denied"}, ErrnoCase{EBUSY, "Permission denied"},
                      ErrnoCase{EPIPE, "Device I/O error"}, ErrnoCase{EISDIR, "Device I/O error"},
                      ErrnoCase{EINVAL, "Device I/O error"}, ErrnoCase{0, "Device I/O error"}));

}  // namespace
}  // namespace trs
