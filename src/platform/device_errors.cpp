#include "platform/device_errors.hpp"

#include <cerrno>

namespace trs {

std::string_view device_error_message(int error_number) {
    switch (error_number) {
        case ENOSPC:
            return "Out of paper";
        case EIO:
            return "Device fault";
        case EAGAIN:
        case ETIMEDOUT:
            return "Device timeout";
        // A device path that does not exist is a unit that is not there, not a file to
        // create: the plotter is unplugged or its driver is not loaded.
        case ENODEV:
        case ENXIO:
        case ENOENT:
        case ENOTDIR:
            return "Device unavailable";
        // Write-protected, or held by another process (the lp driver answers EBUSY while
        // another program has the printer open).
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
            return "Permission denied";
        default:
            return kDeviceIoError;
    }
}

}  // namespace trs
