#include "platform/file_device.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/device_errors.hpp"
#include "platform/errors.hpp"

namespace trs {

namespace {

[[noreturn]] void fail(int error_number) {
    throw PlatformError(std::string(device_error_message(error_number)));
}

int open_or_fail(const std::string& path, int flags) {
    for (;;) {
        // O_APPEND keeps a regular file whole when a copy to the device opens it a second
        // time; devices and FIFOs ignore it. A FIFO blocks here until a reader opens it.
        const int fd =
            ::open(path.c_str(), flags | O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EINTR) fail(errno);
    }
}

bool is_regular_file(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileDevice::~FileDevice() {
    if (fd_ >= 0) ::close(fd_);
}

void FileDevice::close() {
    // Every byte has been accepted by the time write returned; what close reports is of no
    // use to the program any more.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void FileDevice::send(std::string_view bytes) {
    if (fd_ < 0) fail(EBADF);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            // A terminating signal only sets the terminal's flag; the key poll that follows
            // this statement acts on it, so the write carries on.
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (n == 0) throw PlatformError(std::string(kDeviceIoError));
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

FileDeviceOpener::FileDeviceOpener(Environment& environment) {
    // "virtual" and "virtual:DIR" are kept for a simulated plotter; until it exists they are
    // paths like any other.
    if (auto value = environment.get("TRSTEST_DEVICE"); value && !value->empty()) {
        setting_ = std::move(value);
    }
}

std::string FileDeviceOpener::path_for(std::string_view name) const {
    if (setting_) return *setting_;
    // Device names know no case: "copy columb74.trs trs" reaches the same TRS.
    std::string path(name);
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return path;
}

std::unique_ptr<PlotterDevice> FileDeviceOpener::open_plotter(std::string_view name) {
    const std::string path = path_for(name);
    if (!setting_) return std::make_unique<FileDevice>(open_or_fail(path, O_CREAT | O_TRUNC));
    const int fd = open_or_fail(path, 0);
    auto device = std::make_unique<FileDevice>(fd);
    // A capture file named in the setting starts empty like the default TRS file; a device
    // or a FIFO cannot be truncated and is left alone.
    if (is_regular_file(fd) && ::ftruncate(fd, 0) != 0) fail(errno);
    return device;
}

std::unique_ptr<PlotterDevice> FileDeviceOpener::open_again(std::string_view name) {
    return std::make_unique<FileDevice>(open_or_fail(path_for(name), 0));
}

}  // namespace trs
