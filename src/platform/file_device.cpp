#include "platform/file_device.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/device_errors.hpp"
#include "platform/errors.hpp"
#include "platform/hershey_font.hpp"
#include "platform/signals.hpp"
#include "platform/virtual_device.hpp"

namespace trs {

namespace {

[[noreturn]] void fail(int error_number) {
    throw PlatformError(std::string(device_error_message(error_number)));
}

int open_or_fail(const std::string& path, int flags) {
    for (;;) {
        // A FIFO blocks here until a reader opens it.
        const int fd = ::open(path.c_str(), flags | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666);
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
    if (pacer_) {
        pacer_->send(bytes, [this](std::string_view due) { write_all(due); });
    } else {
        write_all(bytes);
    }
}

void FileDevice::write_all(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            // A device that takes its time must not outlast a terminating signal.
            if (errno == EINTR) {
                if (const int signo = signals::pending_exit_signal()) throw SignalExit{signo};
                continue;
            }
            fail(errno);
        }
        if (n == 0) throw PlatformError(std::string(kDeviceIoError));
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

FileDeviceOpener::FileDeviceOpener(Environment& environment, PaceClock* clock,
                                   const std::string& driver_file)
    : clock_(clock != nullptr ? clock : &steady_) {
    if (auto value = environment.get("TRSTEST_DEVICE"); value && !value->empty()) {
        setting_ = std::move(value);
        transfer_constant_ = read_transfer_constant(driver_file);
        virtual_directory_ = virtual_sheet_directory(*setting_);
        if (virtual_directory_)
            virtual_speed_ = virtual_speed(environment.get("TRSTEST_VIRTUAL_SPEED"));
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
    if (virtual_directory_) {
        // The simulated plotter sits behind the driver like a real one: paced by its constant.
        if (!font_) font_ = load_hershey_font();
        VirtualDeviceOptions options;
        options.plotter.speed = virtual_speed_;
        options.sheet_directory = virtual_directory_;
        options.refresh_in_background = clock_ == &steady_;
        return std::make_unique<VirtualDevice>(*clock_, transfer_constant_, std::move(options),
                                               font_.get());
    }
    const std::string path = path_for(name);
    if (!setting_) return std::make_unique<FileDevice>(open_or_fail(path, O_CREAT | O_TRUNC));
    const int fd = open_or_fail(path, 0);
    auto device = std::make_unique<FileDevice>(
        fd, std::make_unique<TransferPacer>(*clock_, transfer_constant_));
    // A capture file named in the setting starts empty like the default TRS file; a device
    // or a FIFO cannot be truncated and is left alone.
    if (is_regular_file(fd) && ::ftruncate(fd, 0) != 0) fail(errno);
    return device;
}

}  // namespace trs
