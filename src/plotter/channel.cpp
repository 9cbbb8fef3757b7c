/*
 * Renders program statements to plotter bytes and passes them to the device, keeping a print
 * column across statements. send() sizes a reusable buffer for the worst case, lets the renderer
 * fill it and gives the result to write(), which send_raw() uses directly. The channel must be
 * opened first. Platform errors come out as ProgramError carrying the caller's source location.
 */
#include "plotter/channel.hpp"

#include <algorithm>
#include <cstring>

#include "frame/program_error.hpp"
#include "platform/errors.hpp"
#include "plotter/number_text.hpp"

namespace trs {

// An upper bound, not the exact size: a zone is counted at its full 14 blanks, and the line end is
// counted even if the statement suppresses it. A new item kind in render_to needs its maximum
// here, as render_to does not check for room.
std::size_t StatementRenderer::capacity_for(Statement items) {
    std::size_t n = 2;  // the line end
    for (const Item& item : items) {
        n += item.kind == Item::Kind::text   ? item.text.size()
             : item.kind == Item::Kind::zone ? 14
                                             : kMaxNumberText;
    }
    return n;
}

char* StatementRenderer::render_to(Statement items, char* out) {
    // The last item decides: text or a number ends the line, a zone or open item keeps it open for
    // the next statement. An empty statement writes nothing.
    bool line_end = false;
    unsigned column = column_;
    for (const Item& item : items) {
        switch (item.kind) {
            case Item::Kind::text:
                // CR sets the count to 0; bytes 32 to 255 add one; other control bytes do
                // not count.
                for (char c : item.text) {
                    *out++ = c;
                    // Where char is signed, bytes from 128 up would be negative and fail the test
                    // for 32 without this cast.
                    const auto b = static_cast<std::uint8_t>(c);
                    column = b == 13 ? 0 : column + (b >= 32 ? 1 : 0);
                }
                line_end = true;
                break;
            case Item::Kind::number:
            case Item::Kind::integer: {
                // Number texts are printable bytes only: the count grows by their length.
                char* end = item.kind == Item::Kind::number ? put_number_text(out, item.number)
                                                            : put_integer_text(out, item.integer);
                column += static_cast<unsigned>(end - out);
                out = end;
                line_end = true;
                break;
            }
            case Item::Kind::zone: {
                // To the next 14-column zone; a count already on a zone start gets a full zone.
                const unsigned blanks = 14 - (column & 0xFF) % 14;
                // The mask applies the 8-bit wrap in mid-statement, as `column` itself is wider.
                // Column 5 gives 9 blanks, 14 gives 14, and 260 counts as 4 and gives 10.
                std::memset(out, ' ', blanks);
                out += blanks;
                column += blanks;
                line_end = false;
                break;
            }
            case Item::Kind::open:
                line_end = false;
                break;
        }
    }
    if (line_end) {
        *out++ = '\r';
        *out++ = '\n';
        column = 0;
    }
    column_ = static_cast<std::uint8_t>(column);  // the count is 8-bit: 255 + 1 wraps to 0
    return out;
}

void StatementRenderer::render(Statement items, std::string& out) {
    const std::size_t old = out.size();
    // Grown to the upper bound, then cut back to what was written. The data pointer is taken after
    // the resize, which may move the string.
    out.resize(old + capacity_for(items));
    char* end = render_to(items, out.data() + old);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void PlotterChannel::open(DeviceOpener& devices, std::source_location where) {
    try {
        device_ = devices.open_plotter("TRS");
    } catch (const PlatformError& e) {
        throw ProgramError(e.what(), where);
    }
    // Reached on success alone; a failed open keeps the previous column.
    renderer_.reset();
}

void PlotterChannel::write(std::string_view bytes, std::source_location where) {
    if (!device_) throw ProgramError("Bad file number", where);
    try {
        device_->write(bytes);
    } catch (const PlatformError& e) {
        // A failed write closes the channel before the program stops.
        auto device = std::move(device_);
        // device_ is already empty here, so a later send reports "Bad file number" and close()
        // does nothing. A second error from closing is dropped in favour of the write error.
        try {
            device->close();
        } catch (const PlatformError&) {
        }
        throw ProgramError(e.what(), where);
    }
}

void PlotterChannel::send(Statement items, std::source_location where) {
    const std::size_t capacity = StatementRenderer::capacity_for(items);
    // Must come before rendering, since a resize may move the buffer that `end` points into.
    if (buffer_.size() < capacity) buffer_.resize(std::max<std::size_t>(capacity, 4096));
    const char* end = renderer_.render_to(items, buffer_.data());
    write(std::string_view(buffer_.data(), static_cast<std::size_t>(end - buffer_.data())), where);
}

void PlotterChannel::send_raw(std::string_view bytes, std::source_location where) {
    write(bytes, where);
}

void PlotterChannel::close(std::source_location where) {
    if (!device_) return;
    // Emptied before the device is closed, so the channel counts as closed even if that throws.
    auto device = std::move(device_);
    try {
        device->close();
    } catch (const PlatformError& e) {
        throw ProgramError(e.what(), where);
    }
}

}  // namespace trs
