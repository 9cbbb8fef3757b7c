// The plotter device on Linux: the file TRS of the working directory, or the device path that
// TRSTEST_DEVICE names (a printer port, a serial line, a FIFO, a file), or the simulated K318
// that "virtual" and "virtual:DIR" name (platform/virtual_device.hpp).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device.hpp"
#include "platform/environment.hpp"
#include "platform/transfer_pacing.hpp"
#include "virtual/stroke_font.hpp"

namespace trs {

// An open descriptor of the plotter. Every byte goes through `send`, the one place where the
// bytes leave the program, at the driver's pace when a driver is installed.
class FileDevice : public PlotterDevice {
  public:
    explicit FileDevice(int fd, std::unique_ptr<TransferPacer> pacer = nullptr)
        : fd_(fd), pacer_(std::move(pacer)) {}
    ~FileDevice() override;
    FileDevice(const FileDevice&) = delete;
    FileDevice& operator=(const FileDevice&) = delete;

    void write(std::string_view bytes) override { send(bytes); }
    void close() override;

  private:
    void send(std::string_view bytes);
    void write_all(std::string_view bytes);

    int fd_;
    std::unique_ptr<TransferPacer> pacer_;
};

class FileDeviceOpener : public DeviceOpener {
  public:
    // Reads TRSTEST_DEVICE once; unset or empty means no plotter is installed. With a plotter
    // the program is its driver: it reads the transfer constant of `driver_file` now, at
    // start-up, and paces every byte by it with `clock`. The virtual plotter also reads
    // TRSTEST_VIRTUAL_SPEED.
    explicit FileDeviceOpener(Environment& environment, PaceClock* clock = nullptr,
                              const std::string& driver_file = "trsdrv.bin");

    // The constant the driver paces by (the delivered value when no plotter is installed).
    std::int16_t transfer_constant() const { return transfer_constant_; }

    // Without a setting, `name` is an ordinary file of the working directory, created or
    // emptied. With one, the named path is opened for writing as it is: never created, and a
    // device is never truncated. "virtual" builds the simulated plotter instead.
    std::unique_ptr<PlotterDevice> open_plotter(std::string_view name) override;

    // The path that `name` stands for.
    std::string path_for(std::string_view name) const;

  private:
    std::optional<std::string> setting_;
    std::optional<std::string> virtual_directory_;  // the virtual plotter's sheet pictures
    double virtual_speed_ = 1.0;
    std::unique_ptr<vplot::StrokeFont> font_;  // the virtual plotter's lettering
    SteadyPaceClock steady_;
    PaceClock* clock_;
    std::int16_t transfer_constant_ = kDeliveredTransferConstant;
};

}  // namespace trs
