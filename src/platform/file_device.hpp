// The plotter device on Linux: the file TRS of the working directory, or the device path that
// TRSTEST_DEVICE names (a printer port, a serial line, a FIFO, a file).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device.hpp"
#include "platform/environment.hpp"

namespace trs {

// An open descriptor of the plotter. Every byte goes through `send`, the one place where the
// bytes leave the program (the driver's pacing of bytes belongs there).
class FileDevice : public PlotterDevice {
  public:
    explicit FileDevice(int fd) : fd_(fd) {}
    ~FileDevice() override;
    FileDevice(const FileDevice&) = delete;
    FileDevice& operator=(const FileDevice&) = delete;

    void write(std::string_view bytes) override { send(bytes); }
    void close() override;

  private:
    void send(std::string_view bytes);

    int fd_;
};

class FileDeviceOpener : public DeviceOpener {
  public:
    // Reads TRSTEST_DEVICE once; unset or empty means no plotter is installed.
    explicit FileDeviceOpener(Environment& environment);

    // Without a setting, `name` is an ordinary file of the working directory, created or
    // emptied. With one, the named path is opened for writing as it is: never created, and a
    // device is never truncated.
    std::unique_ptr<PlotterDevice> open_plotter(std::string_view name) override;

    // The same target once more, for an outside program that copies a file to the device
    // while the channel is open: nothing is created or emptied. Both descriptors append to a
    // regular file, so the copy follows everything the channel sent before, and the channel
    // goes on after the copy.
    std::unique_ptr<PlotterDevice> open_again(std::string_view name);

    // The path that `name` stands for.
    std::string path_for(std::string_view name) const;

  private:
    std::optional<std::string> setting_;
};

}  // namespace trs
