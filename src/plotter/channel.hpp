// The plotter channel: one write-through stream of command text to the device TRS.
#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.hpp"
#include "plotter/statement.hpp"

namespace trs {

// Renders statements to bytes. The column count is 8-bit: CR resets it, bytes 32 to 255 add
// one (255 + 1 wraps to 0), other control bytes leave it alone.
class StatementRenderer {
  public:
    // Appends the statement's bytes to `out`.
    void render(Statement items, std::string& out);
    // The most bytes a statement can render to.
    static std::size_t capacity_for(Statement items);
    // Writes the statement's bytes from `out` on, which has room for capacity_for(items)
    // bytes; returns the end.
    char* render_to(Statement items, char* out);
    std::uint8_t column() const { return column_; }
    void reset() { column_ = 0; }

  private:
    std::uint8_t column_ = 0;
};

class PlotterChannel {
  public:
    // Opens the device; failures become the standard error message at `where`.
    void open(DeviceOpener& devices, std::source_location where = std::source_location::current());
    // Renders the statement and hands it to the device in one write; returns when the device
    // has accepted every byte.
    void send(Statement items, std::source_location where = std::source_location::current());
    // Bytes that bypass the column count (a file copied to the device by the interpreter).
    void send_raw(std::string_view bytes,
                  std::source_location where = std::source_location::current());
    void close(std::source_location where = std::source_location::current());

    bool is_open() const { return device_ != nullptr; }
    std::uint8_t column() const { return renderer_.column(); }

  private:
    void write(std::string_view bytes, std::source_location where);

    std::unique_ptr<PlotterDevice> device_;
    StatementRenderer renderer_;
    std::vector<char> buffer_;  // grows to the longest statement, never shrinks
};

}  // namespace trs
