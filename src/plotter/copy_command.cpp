#include "plotter/copy_command.hpp"

#include <string>

#include "frame/screen_print.hpp"

namespace trs {
namespace {

// Each chunk reaches the device before the next is offered, so a paced device paces the
// copied drawing like everything else, and the progress line keeps up with the plotter.
constexpr std::size_t kChunk = 1024;
constexpr int kBarWidth = 30;
// The progress line changes at most this often: a terminal update costs more than a chunk.
constexpr double kProgressInterval = 0.1;

struct CopyLine {
    std::string_view command;
    std::string_view file;
};
constexpr CopyLine kCopies[] = {
    {"copy columb74.trs trs", "columb74.trs"},
    {"copy shuttle1.trs trs", "shuttle1.trs"},
};

void show_progress(Context& ctx, int row, std::string_view file, std::size_t sent,
                   std::size_t total) {
    const std::size_t filled = total == 0 ? kBarWidth : sent * kBarWidth / total;
    std::string line(file);
    line += "  " + std::to_string(sent) + " / " + std::to_string(total) + " B  ";
    line.append(filled, '\xDB');              // full block
    line.append(kBarWidth - filled, '\xB0');  // light shade
    locate(ctx, row, 1);
    write_text(ctx, line, false);
    refresh(ctx);
}

}  // namespace

bool run_copy_command(Context& ctx, std::string_view command_line, std::source_location where) {
    const CopyLine* copy = nullptr;
    for (const CopyLine& c : kCopies) {
        if (c.command == command_line) copy = &c;
    }
    if (copy == nullptr) return false;

    const FileContent file = ctx.os.files.read_file(copy->file);
    if (file.status != FileContent::Status::ok) {
        const std::string message = file.status == FileContent::Status::missing
                                        ? "File not found - " + std::string(copy->file)
                                        : "Read fault reading " + std::string(copy->file);
        write_text(ctx, message, true);
        write_text(ctx, "        0 file(s) copied", true);
        return true;
    }
    // The progress line stands on the row of the cursor; the viewport may scroll it once
    // when the cursor stood on its last row.
    if (ctx.screen.cursor_col() != 1) ctx.screen.new_line();
    const int row = ctx.screen.cursor_row();
    const std::size_t total = file.bytes.size();
    show_progress(ctx, row, copy->file, 0, total);
    double shown_at = ctx.os.clock.monotonic_seconds();
    for (std::size_t sent = 0; sent < total;) {
        const std::size_t n = std::min(kChunk, total - sent);
        ctx.channel.send_raw(std::string_view(file.bytes).substr(sent, n), where);
        sent += n;
        const double now = ctx.os.clock.monotonic_seconds();
        if (sent == total || now - shown_at >= kProgressInterval) {
            shown_at = now;
            show_progress(ctx, row, copy->file, sent, total);
        }
    }
    ctx.screen.new_line();
    write_text(ctx, "        1 file(s) copied", true);
    return true;
}

}  // namespace trs
