/*
 * Turns plotter command files into SVG pictures and a text report. trsview_main reads all inputs
 * before it draws, so an unreadable file leaves no output behind; it then has render_commands draw
 * the sheets and writes them one by one. render_commands feeds one interpreter, whose output goes
 * through a tee to both the mechanics model and the sheet book. The file helpers return the reason
 * for a failure as text, and trsview_main alone prints messages and picks the exit status.
 */
#include "platform/trsview.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>

#include "platform/hershey_font.hpp"
#include "virtual/interpreter.hpp"
#include "virtual/sheet_book.hpp"
#include "virtual/virtual_plotter.hpp"

extern char** environ;

namespace trs {

namespace {

constexpr const char* kUsage = "usage: trsview FILE... -o OUT.svg [--png]";

// snprintf cuts a text of more than 63 characters instead of running past the buffer.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

bool read_whole(const std::string& path, std::string& content, std::string& reason) {
    // Cleared first, because a stream need not set errno when it fails and a stale value would be
    // reported as the reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = errno != 0 ? std::strerror(errno) : "cannot open";
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "read error";
        return false;
    }
    return true;
}

bool write_whole(const std::string& path, const std::string& content, std::string& reason) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so a full disk may show only here; the test below covers
    // opening, writing and closing alike.
    if (out) out.close();
    if (!out) {
        reason = errno != 0 ? std::strerror(errno) : "write error";
        return false;
    }
    return true;
}

// rsvg-convert with a fixed argument vector; the outcome: "" or the reason it failed.
std::string convert_to_png(const std::string& svg, const std::string& png) {
    // The arguments reach the program without a shell, so spaces and quotes in file names need no
    // escaping.
    std::vector<std::string> argv_text = {
        "rsvg-convert", "--format=png", "--background-color=white", "--output", png, svg};
    std::vector<char*> argv;
    // The pointers lead into the strings of argv_text, which must not be changed or resized until
    // the spawn is done.
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns its error number instead of setting errno.
    if (rc != 0) return std::string("cannot run rsvg-convert (librsvg2-bin): ") + std::strerror(rc);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::strerror(errno);
    }
    // A converter killed by a signal has not exited normally and counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "rsvg-convert failed";
    return {};
}

}  // namespace

ViewResult render_commands(const std::vector<std::string_view>& inputs,
                           const vplot::StrokeFont* font,
                           const vplot::MechanicsParameters& parameters) {
    vplot::Mechanics mechanics(parameters);
    vplot::SheetBook book;
    vplot::PlotTee tee(mechanics, &book);
    vplot::Interpreter interpreter(tee, font);
    // All inputs pass through the same interpreter, with a single finish after the last, so they
    // form one stream and not separate jobs.
    for (const std::string_view input : inputs) interpreter.feed(input);
    interpreter.finish();
    ViewResult result;
    for (std::size_t i = 0; i < book.size(); ++i) result.sheets.push_back(book.sheet(i).svg());
    result.statistics = mechanics.statistics();
    return result;
}

std::string view_report(const vplot::PlotStatistics& s, const std::vector<std::string>& files) {
    std::string r;
    r += "plotting time: " + vplot::minutes_text(s.seconds) + " (" + fixed(s.seconds, 1) + " s)\n";
    r += "pen-down travel: " + fixed(s.pen_down_cm, 1) + " cm\n";
    r += "pen-up travel: " + fixed(s.pen_up_cm, 1) + " cm\n";
    r += "pen lifts: " + std::to_string(s.pen_lifts) + "\n";
    r += "labels: " + std::to_string(s.labels.size()) + "\n";
    for (const auto& l : s.labels) r += "  " + l + "\n";
    r += "sheets:";
    for (const auto& f : files) r += " " + f;
    r += "\n";
    return r;
}

std::string sheet_output_name(const std::string& output, std::size_t index,
                              std::string_view extension) {
    std::string stem = output;
    std::string ext = ".svg";
    // "plot.svg" and "plot" both give the stem "plot"; with index 1 and ".png" the result is
    // "plot-2.png". A name that is just ".svg" is kept whole as the stem.
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".svg") == 0) {
        stem.resize(stem.size() - 4);
    }
    if (!extension.empty()) ext = std::string(extension);
    if (index > 0) {
        stem.push_back('-');
        stem.append(std::to_string(index + 1));
    }
    stem.append(ext);
    return stem;
}

int trsview_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::string output;
    bool png = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A second -o, or one with nothing after it, fails this test and ends as a usage error in
        // the '-' branch below. The name after -o is taken as it is, even when it starts with '-'.
        if (a == "-o" && i + 1 < args.size() && output.empty()) {
            output = args[++i];
        } else if (a == "--png") {
            png = true;
        } else if (a.empty() || a[0] == '-') {
            err << kUsage << "\n";
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || output.empty()) {
        err << kUsage << "\n";
        return 2;
    }

    std::vector<std::string> contents(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string reason;
        if (!read_whole(files[i], contents[i], reason)) {
            err << "trsview: cannot read " << files[i] << ": " << reason << "\n";
            return 1;
        }
    }
    const auto font = load_hershey_font();
    // A missing font is only a warning: the null pointer is passed on and the exit status can
    // still be 0.
    if (!font) err << "trsview: no Hershey font found; labels are left out\n";
    // The views point into `contents`, which has to stay unchanged until the drawing is done.
    const ViewResult result = render_commands(
        std::vector<std::string_view>(contents.begin(), contents.end()), font.get());

    std::vector<std::string> written;
    for (std::size_t i = 0; i < result.sheets.size(); ++i) {
        const std::string name = sheet_output_name(output, i);
        std::string reason;
        // The first failure ends the run without a report, but sheets already written stay on
        // disk.
        if (!write_whole(name, result.sheets[i], reason)) {
            err << "trsview: cannot write " << name << ": " << reason << "\n";
            return 1;
        }
        written.push_back(name);
        // The converter reads the SVG file just written, so this has to follow the successful
        // write.
        if (png) {
            const std::string png_name = sheet_output_name(output, i, ".png");
            if (const std::string failure = convert_to_png(name, png_name); !failure.empty()) {
                err << "trsview: cannot write " << png_name << ": " << failure << "\n";
                return 1;
            }
            written.push_back(png_name);
        }
    }
    out << view_report(result.statistics, written);
    return 0;
}

}  // namespace trs
