// TRSTEST_DEVICE=virtual or virtual:DIR: a simulated K318 behind the plotter channel, with
// the driver installed. The driver hands every byte over at the pace of its constant
// (TransferPacer) and holds it back while the plotter's input buffer is full; a write returns
// when the plotter has taken its bytes into the buffer, so the program's stopwatch measures
// the simulated mechanics as it would the real ones. Every sheet is pictured as
// sheet-NNN.svg in the directory, refreshed while it is drawn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/device.hpp"
#include "platform/transfer_pacing.hpp"
#include "virtual/sheet_book.hpp"
#include "virtual/virtual_plotter.hpp"

namespace trs {

struct VirtualDeviceOptions {
    vplot::PlotterSettings plotter;
    // Where the sheet pictures go; none: no pictures (the simulation alone).
    std::optional<std::string> sheet_directory;
    // A sheet's picture is rewritten at most this often while it grows (device clock), and
    // once more when the sheet is done.
    std::int64_t refresh_ns = 400'000'000;
    // The plotter goes on drawing from its buffer after the program's last write: a thread
    // of the device keeps the pictures up to date meanwhile (real time only; a fake clock
    // leaves it off).
    bool refresh_in_background = false;
};

// The settings of TRSTEST_DEVICE that choose the virtual plotter: "virtual" (pictures in the
// working directory) or "virtual:DIR". None for any other value.
std::optional<std::string> virtual_sheet_directory(std::string_view setting);

// TRSTEST_VIRTUAL_SPEED: a positive number; anything else (or nothing) is 1.
double virtual_speed(const std::optional<std::string>& setting);

// The first free sheet number of a directory: one above the highest sheet-NNN.svg in it, so
// that a new run (or the restart of Test 6) never overwrites an earlier sheet.
int first_free_sheet_number(const std::string& directory);

// "DIR/sheet-007.svg"
std::string sheet_path(const std::string& directory, int number);

class VirtualDevice : public PlotterDevice {
  public:
    // `font` (may be null) must outlive the device. Throws PlatformError when the sheet
    // directory is no directory.
    VirtualDevice(PaceClock& clock, std::int16_t transfer_constant, VirtualDeviceOptions options,
                  const vplot::StrokeFont* font);
    ~VirtualDevice() override;
    VirtualDevice(const VirtualDevice&) = delete;
    VirtualDevice& operator=(const VirtualDevice&) = delete;

    void write(std::string_view bytes) override;
    // The plotter carries out what is left in its buffer; the pictures are written in full.
    void close() override;

    const vplot::VirtualPlotter& plotter() const { return plotter_; }
    // The sheet files written so far, in order.
    const std::vector<std::string>& sheet_files() const { return files_; }

  private:
    void deliver(char byte);
    void wait_until(std::int64_t deadline_ns);
    void refresh_pictures(bool final);
    void refresh_while_idle();

    PaceClock& clock_;
    TransferPacer pacer_;
    VirtualDeviceOptions options_;
    std::unique_ptr<vplot::SheetBook> book_;
    vplot::VirtualPlotter plotter_;
    std::int64_t last_arrival_ns_;
    std::int64_t next_refresh_ns_;
    int first_number_ = 1;
    std::vector<std::uint64_t> written_versions_;
    std::vector<std::string> files_;
    bool closed_ = false;
    // Held by every write and by the background refresh, which skips nothing but waits.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread refresher_;
};

}  // namespace trs
