/*
 * Acts as a plotter at the end of a paced line: write takes bytes at the driver's rate, deliver
 * holds each one until the simulated plotter is ready for it, and the sheets are saved as SVG
 * files along the way. Pictures are refreshed by wait_until during a write and by an optional
 * background thread between writes, both under mutex_. close joins that thread before it finishes
 * the plotter and writes the last pictures. Without a sheet directory there is no book, thread or
 * file, only the timing.
 */
#include "platform/virtual_device.hpp"

#include <pthread.h>
#include <signal.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/device_errors.hpp"
#include "platform/errors.hpp"

namespace trs {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(int error_number) {
    throw PlatformError(std::string(device_error_message(error_number)));
}

void write_whole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is saved before close can change it. The descriptor is closed here because
            // fail throws past the close in replace_file.
            const int e = n < 0 ? errno : EIO;
            ::close(fd);
            fail(e);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Written beside the picture and renamed over it, so that a viewer reading the file while it
// is refreshed never sees half a picture.
void replace_file(const std::string& path, std::string_view text) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail(errno);
    write_whole(fd, text);
    if (::close(fd) != 0) fail(errno);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
}

}  // namespace

std::optional<std::string> virtual_sheet_directory(std::string_view setting) {
    if (setting == "virtual") return std::string(".");
    constexpr std::string_view prefix = "virtual:";
    // "virtual:/tmp/x" gives "/tmp/x", "virtual:" gives ".", and "virtually" gives nullopt.
    if (setting.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view dir = setting.substr(prefix.size());
    return std::string(dir.empty() ? "." : dir);
}

double virtual_speed(const std::optional<std::string>& setting) {
    if (!setting || setting->empty()) return 1.0;
    char* end = nullptr;
    const double v = std::strtod(setting->c_str(), &end);
    // The whole text must be a positive finite number: "0.5" counts, while "2x", "inf" and "-1"
    // fall back to 1.
    if (end == setting->c_str() || *end != '\0' || !std::isfinite(v) || v <= 0.0) return 1.0;
    return v;
}

int first_free_sheet_number(const std::string& directory) {
    int highest = 0;
    std::error_code ec;
    // With the error code, a directory that cannot be opened yields no entries, and the answer is
    // 1.
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view head = "sheet-", tail = ".svg";
        // The length test comes first so that head and tail cannot overlap and something stands
        // between them.
        if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
            continue;
        }
        const char* first = name.data() + head.size();
        const char* last = name.data() + name.size() - tail.size();
        int n = 0;
        const auto [ptr, err] = std::from_chars(first, last, n);
        // "sheet-12a.svg" and numbers too large for an int are passed over. Gaps are not refilled:
        // 2 and 7 give 8.
        if (err == std::errc{} && ptr == last && n > highest) highest = n;
    }
    return highest + 1;
}

std::string sheet_path(const std::string& directory, int number) {
    char name[32];
    // Three digits are a minimum: 7 gives sheet-007.svg and 1000 gives sheet-1000.svg.
    std::snprintf(name, sizeof name, "sheet-%03d.svg", number);
    return (fs::path(directory) / name).string();
}

// The last arrival is set one pause in the past, so that the first byte can go at once.
VirtualDevice::VirtualDevice(PaceClock& clock, std::int16_t transfer_constant,
                             VirtualDeviceOptions options, const vplot::StrokeFont* font)
    : clock_(clock),
      pacer_(clock, transfer_constant),
      options_(std::move(options)),
      book_(options_.sheet_directory ? std::make_unique<vplot::SheetBook>() : nullptr),
      plotter_(options_.plotter, font, book_.get(), clock.now_ns()),
      last_arrival_ns_(clock.now_ns() - pacer_.pause_ns()),
      next_refresh_ns_(clock.now_ns() + options_.refresh_ns) {
    if (options_.sheet_directory) {
        std::error_code ec;
        if (!fs::is_directory(*options_.sheet_directory, ec)) fail(ENOENT);
        first_number_ = first_free_sheet_number(*options_.sheet_directory);
        if (options_.refresh_in_background)
            refresher_ = std::thread([this] { refresh_while_idle(); });
    }
}

void VirtualDevice::refresh_while_idle() {
    // Signals are the program's thread's business.
    sigset_t all;
    sigfillset(&all);
    // A signal handled on this thread would not interrupt the writing thread's sleep, which
    // notices an exit signal only through EINTR.
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The lock is free during the wait, so write can proceed; an early wake-up merely
        // refreshes sooner.
        wake_.wait_for(lock, std::chrono::nanoseconds(options_.refresh_ns));
        if (stopping_ || closed_) break;
        try {
            refresh_pictures(false);
        } catch (...) {
            // A picture that cannot be written now is tried again at the next refresh.
        }
    }
}

VirtualDevice::~VirtualDevice() {
    // closed_ is set only after the join in close, so no thread is left running here.
    if (closed_) return;
    try {
        close();
    } catch (const PlatformError&) {
        // a picture that cannot be written at the end is of no use to report any more
    }
}

void VirtualDevice::write(std::string_view bytes) {
    // Held for the whole write, sleeps included; the background thread cannot refresh meanwhile,
    // so wait_until does.
    std::lock_guard lock(mutex_);
    if (closed_) fail(EBADF);
    pacer_.send(bytes, [this](std::string_view due) {
        for (const char b : due) deliver(b);
    });
    // The driver pauses after the last byte too, also after one it had to hold back.
    wait_until(last_arrival_ns_ + pacer_.pause_ns());
}

void VirtualDevice::deliver(char byte) {
    // The pause after each byte holds after a byte the full buffer held back as well: the
    // driver never hands over a burst.
    std::int64_t t = std::max(clock_.now_ns(), last_arrival_ns_ + pacer_.pause_ns());
    t = plotter_.ready_at(t, byte);
    wait_until(t);
    plotter_.arrive(byte, t);
    last_arrival_ns_ = t;
}

void VirtualDevice::wait_until(std::int64_t deadline_ns) {
    for (;;) {
        const std::int64_t now = clock_.now_ns();
        if (book_ && now >= next_refresh_ns_) {
            refresh_pictures(false);
            next_refresh_ns_ = now + options_.refresh_ns;
        }
        if (now >= deadline_ns) return;
        // With a book, a long wait is cut at each refresh time and the loop then sleeps on towards
        // the deadline.
        clock_.sleep_until_ns(book_ ? std::min(deadline_ns, next_refresh_ns_) : deadline_ns);
    }
}

void VirtualDevice::refresh_pictures(bool final) {
    if (!final) plotter_.advance(clock_.now_ns());
    std::string svg;
    for (std::size_t i = 0; i < book_->size(); ++i) {
        if (i < written_versions_.size() && written_versions_[i] == book_->version(i)) continue;
        // Only the sheet in the plotter can be blank (IN reuses a blank one): no file yet.
        if (book_->sheet(i).empty()) continue;
        const std::string path =
            sheet_path(*options_.sheet_directory, first_number_ + static_cast<int>(i));
        svg.clear();
        book_->sheet(i).write(svg);
        replace_file(path, svg);
        if (i >= written_versions_.size()) {
            // The all-ones value marks sheets without a file yet, such as a blank one skipped
            // before a later sheet was written.
            written_versions_.resize(i + 1, ~std::uint64_t{0});
            files_.resize(i + 1);
        }
        // Noted only after the file is in place, so a failed write is tried again at the next
        // refresh.
        written_versions_[i] = book_->version(i);
        files_[i] = path;
    }
}

void VirtualDevice::close() {
    {
        // Under the lock the flag cannot change between the thread's check and its wait, which
        // would lose the wake-up. The lock must be released before the join, as the thread needs
        // it to leave its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (refresher_.joinable()) refresher_.join();
    if (closed_) return;
    // Set before the last pictures are written, so the destructor does not try again if that
    // throws.
    closed_ = true;
    plotter_.finish();
    if (book_) refresh_pictures(true);
}

}  // namespace trs
