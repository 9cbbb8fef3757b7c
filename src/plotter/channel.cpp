#include "plotter/channel.hpp"

#include "frame/program_error.hpp"
#include "platform/errors.hpp"
#include "plotter/number_text.hpp"

namespace trs {

void StatementRenderer::append(std::string& out, std::string_view bytes) {
    out.append(bytes);
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b == 13) {
            column_ = 0;
        } else if (b >= 32) {
            ++column_;
        }
    }
}

void StatementRenderer::render(Statement items, std::string& out) {
    bool line_end = false;
    std::string number;
    for (const Item& item : items) {
        switch (item.kind) {
            case Item::Kind::text:
                append(out, item.text);
                line_end = true;
                break;
            case Item::Kind::number:
                number.clear();
                append_number_text(number, item.number);
                append(out, number);
                line_end = true;
                break;
            case Item::Kind::integer:
                number.clear();
                append_integer_text(number, item.integer);
                append(out, number);
                line_end = true;
                break;
            case Item::Kind::zone: {
                // To the next 14-column zone; a count already on a zone start gets a full zone.
                const int blanks = 14 - column_ % 14;
                out.append(static_cast<std::size_t>(blanks), ' ');
                column_ = static_cast<std::uint8_t>(column_ + blanks);
                line_end = false;
                break;
            }
            case Item::Kind::open:
                line_end = false;
                break;
        }
    }
    if (line_end) {
        out.append("\r\n");
        column_ = 0;
    }
}

void PlotterChannel::open(DeviceOpener& devices, std::source_location where) {
    try {
        device_ = devices.open_plotter("TRS");
    } catch (const PlatformError& e) {
        throw ProgramError(e.what(), where);
    }
    renderer_.reset();
}

void PlotterChannel::write(std::string_view bytes, std::source_location where) {
    if (!device_) throw ProgramError("Bad file number", where);
    try {
        device_->write(bytes);
    } catch (const PlatformError& e) {
        // A failed write closes the channel before the program stops.
        auto device = std::move(device_);
        try {
            device->close();
        } catch (const PlatformError&) {
        }
        throw ProgramError(e.what(), where);
    }
}

void PlotterChannel::send(Statement items, std::source_location where) {
    buffer_.clear();
    renderer_.render(items, buffer_);
    write(buffer_, where);
}

void PlotterChannel::send_raw(std::string_view bytes, std::source_location where) {
    write(bytes, where);
}

void PlotterChannel::close(std::source_location where) {
    if (!device_) return;
    auto device = std::move(device_);
    try {
        device->close();
    } catch (const PlatformError& e) {
        throw ProgramError(e.what(), where);
    }
}

}  // namespace trs
