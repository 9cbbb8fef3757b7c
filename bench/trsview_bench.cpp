// trsview on 1 MB of commands: the prepared drawings repeated, read, drawn, timed by the
// mechanics model and written as SVG. Goal: at most 0.2 s (median of 5). Then side by side
// with Debian's hp2xx writing SVG, on 1 MB of the statements both read (PA, PU, PD with
// points, CI), made from the same drawings: goal no slower than hp2xx.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/trsview.hpp"
#include "virtual/interpreter.hpp"

// Times SVG conversion on two generated inputs in a temporary directory and turns both goals into
// the exit status. The first input is the drawings repeated as they are; for the second, an
// interpreter feeds the same drawings into a sink that rewrites them as plain pen statements. One
// converter is called inside this process, the other is spawned as a child and waited for. Both
// runners report a failure as -1.0 instead of a time, so a result has to be tested for its sign
// before it is compared with a goal.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TRSTEST_SOURCE_DIR) / "data";

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are flushed before a
// converter opens the file.
void write_file(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

// The pen's path as absolute PU/PD statements, with a CI at every label's place instead of
// its letters (hp2xx's lettering is its own).
class HpglWriter : public trs::vplot::PlotSink {
  public:
    void initialize() override { pen(false); }
    // Only the state is kept; the next move writes it out, so a pen change without a move leaves
    // no statement.
    void pen(bool down) override { down_ = down; }
    void move_to(trs::vplot::Point to) override {
        // Movements inside a label are its letters, which the circle from label_begin already
        // replaces. Coordinates are absolute, so the first move after the label needs nothing from
        // the skipped ones.
        if (in_label_) return;
        char buf[64];
        // With the pen down, a move to 100, 50.5 becomes "PD100.00,50.50;".
        std::snprintf(buf, sizeof buf, "%s%.2f,%.2f;\n", down_ ? "PD" : "PU", to.x, to.y);
        out += buf;
    }
    void label_begin(std::string_view) override {
        out += "CI8;\n";
        in_label_ = true;
    }
    void label_end() override { in_label_ = false; }
    void beep() override {}
    std::string out = "IN;PA;\n";

  private:
    bool down_ = false;
    bool in_label_ = false;
};

double run_hp2xx(const fs::path& input, const fs::path& output) {
    std::vector<std::string> args = {"hp2xx",         "-q",          "-m", "svg", "-f",
                                     output.string(), input.string()};
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn; the null pointer ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "hp2xx", nullptr, nullptr, argv.data(), environ) != 0) return -1.0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The exit code means something only after a normal exit, so a child ended by a signal also
    // counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1.0;
}

double run_trsview(const fs::path& input, const fs::path& output) {
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    const int rc = trs::trsview_main({input.string(), "-o", output.string()}, out, err);
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return rc == 0 ? t : -1.0;
}

// Needs n of at least 1. With n = 5 the result is t[2] of the sorted times; failed runs sort to
// the front.
template <class F>
double median_of(int n, F run) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(run());
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main() {
    const std::string drawings =
        read_file(kData / "columb74.trs") + read_file(kData / "shuttle1.trs");
    // Appending an empty text would never bring the loop below to its size.
    if (drawings.empty()) {
        std::printf("trsview: the prepared drawings are missing in %s\n", kData.c_str());
        return 1;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("trsview-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    std::string commands;
    while (commands.size() < 1'000'000) commands += drawings;
    write_file(dir / "mb.trs", commands);
    const double own = median_of(5, [&] { return run_trsview(dir / "mb.trs", dir / "mb.svg"); });
    std::printf("trsview on %.2f MB of the prepared drawings: %.3f s (median of 5)\n",
                static_cast<double>(commands.size()) / 1e6, own);
    // The lower bound keeps a failed run's -1.0 from passing as a very fast one.
    const bool own_met = own >= 0.0 && own <= 0.2;
    std::printf("  goal at most 0.2 s: %s\n", own_met ? "met" : "MISSED");

    HpglWriter hpgl;
    // One reader and one sink serve all rounds, so the output grows as a single plot with one
    // "IN;PA;" at its head.
    trs::vplot::Interpreter reader(hpgl, nullptr);
    while (hpgl.out.size() < 1'000'000) reader.feed(drawings);
    write_file(dir / "common.hpgl", hpgl.out);
    const double ours =
        median_of(5, [&] { return run_trsview(dir / "common.hpgl", dir / "t.svg"); });
    const double theirs =
        median_of(5, [&] { return run_hp2xx(dir / "common.hpgl", dir / "h.svg"); });
    std::printf("PA/PU/PD/CI file of %.2f MB: trsview %.3f s, hp2xx -m svg %.3f s\n",
                static_cast<double>(hpgl.out.size()) / 1e6, ours, theirs);
    const bool side_met = ours >= 0.0 && theirs > 0.0 && ours <= theirs;
    std::printf("  goal no slower than hp2xx: %s\n", theirs < 0.0 ? "MISSED (hp2xx did not run)"
                                                     : side_met   ? "met"
                                                                  : "MISSED");
    fs::remove_all(dir);
    return own_met && side_met ? 0 : 1;
}
