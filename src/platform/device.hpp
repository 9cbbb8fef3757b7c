// The plotter device behind the channel `TRS`.
#pragma once

#include <memory>
#include <string_view>

namespace trs {

class PlotterDevice {
public:
    virtual ~PlotterDevice() = default;
    // Returns when the operating system has accepted every byte. Throws PlatformError with
    // the interpreter's message ("Out of paper", "Device fault", ...) when it fails.
    virtual void write(std::string_view bytes) = 0;
    virtual void close() = 0;
};

class DeviceOpener {
public:
    virtual ~DeviceOpener() = default;
    // Opens the device named `name` for output. Throws PlatformError on failure.
    virtual std::unique_ptr<PlotterDevice> open_plotter(std::string_view name) = 0;
};

}  // namespace trs
