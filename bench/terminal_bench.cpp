// The real program in a pseudo-terminal of 80 x 25: start-up to the question, peak memory,
// the processor time it takes while it waits in the menu, and the time and terminal output
// of one highlight move. Prints each figure with its goal; exits 1 when a goal is missed.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_session.hpp"

namespace {

using namespace trs::e2e;
using clock_type = std::chrono::steady_clock;

constexpr const char* kQuestion = "NAPIS CISLO STROJE : ? ";
// The menu lines in the order Down visits them.
constexpr std::array<int, 11> kDownOrder = {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 15};

int failures = 0;

void report(const char* what, double value, double goal, const char* unit) {
    const bool met = value <= goal;
    if (!met) ++failures;
    std::printf("  %-44s %10.3f %-5s goal at most %g %s: %s\n", what, value, unit, goal, unit,
                met ? "met" : "MISSED");
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double milliseconds(clock_type::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

SessionOptions program() {
    return SessionOptions{{TRSTEST_BINARY}, {}, true, std::chrono::milliseconds(0)};
}

// A field of /proc/<pid>/status in kB.
long status_kb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Processor time of the process so far in seconds, all its threads together: to the
// nanosecond where the scheduler statistics are kept, else in clock ticks.
double cpu_seconds(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    unsigned long long ns = 0;
    bool have_schedstat = false;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", error)) {
        std::ifstream sched(task.path() / "schedstat");
        unsigned long long task_ns = 0;
        if (sched >> task_ns) {
            ns += task_ns;
            have_schedstat = true;
        }
    }
    if (have_schedstat) return static_cast<double>(ns) / 1e9;
    // Fields 14 and 15 of stat, user and system time of every thread.
    std::ifstream stat(proc + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool marked(const PtySession& s, int line) {
    const int row = line + 5;
    return s.text_at(row, 17, 1) == ">" && s.colours(row, 20).background == s.palette(5);
}

bool reach_menu(PtySession& s) {
    if (!s.wait_for_text(20, 24, kQuestion)) return false;
    s.type("1234");
    s.enter();
    return s.wait_for([&] { return marked(s, 1) && s.text_at(24, 56, 9) == "Potvrzeni"; });
}

bool start_up() {
    constexpr int kRuns = 20;
    std::vector<double> times;
    long peak_kb = 0;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = clock_type::now();
        PtySession s(program());
        if (!s.wait_for_text(20, 24, kQuestion)) {
            std::printf("  the question did not appear:\n%s", s.dump().c_str());
            return false;
        }
        times.push_back(milliseconds(clock_type::now() - start));
        peak_kb = std::max(peak_kb, status_kb(s.pid(), "VmHWM"));
        s.signal(SIGTERM);
        s.wait_exit();
    }
    std::printf("start-up (%d runs)\n", kRuns);
    report("start to the question on screen, median", median(times), 50, "ms");
    std::printf("  %-44s %10.3f ms\n", "start to the question on screen, slowest",
                *std::max_element(times.begin(), times.end()));
    report("peak memory at the question (VmHWM)", static_cast<double>(peak_kb) / 1024.0, 16, "MB");
    return true;
}

bool in_the_menu() {
    PtySession s(program());
    if (!reach_menu(s)) {
        std::printf("  the menu did not appear:\n%s", s.dump().c_str());
        return false;
    }
    s.drain(100ms);

    // Idle: nothing is typed for ten seconds.
    const double cpu_before = cpu_seconds(s.pid());
    const auto idle_start = clock_type::now();
    s.wait_for([] { return false; }, 10s);
    const double idle_s = std::chrono::duration<double>(clock_type::now() - idle_start).count();
    const double cpu_used_s = cpu_seconds(s.pid()) - cpu_before;
    const double share = cpu_used_s / idle_s * 100.0;

    // Moves: one Down at a time, timed from the key to the marker and highlight on the next
    // line; the bytes are counted until the terminal has been quiet for 30 ms.
    constexpr int kMoves = 110;
    std::vector<double> latencies;
    std::vector<double> bytes;
    std::size_t at = 0;
    for (int i = 0; i < kMoves; ++i) {
        const std::size_t next = (at + 1) % kDownOrder.size();
        const std::uint64_t bytes_before = s.bytes_read();
        const auto start = clock_type::now();
        s.key(VTERM_KEY_DOWN);
        if (!s.wait_for(
                [&] { return marked(s, kDownOrder[next]) && !marked(s, kDownOrder[at]); })) {
            std::printf("  line %d was not highlighted:\n%s", kDownOrder[next], s.dump().c_str());
            return false;
        }
        latencies.push_back(milliseconds(clock_type::now() - start));
        s.drain(30ms);
        bytes.push_back(static_cast<double>(s.bytes_read() - bytes_before));
        at = next;
    }
    const long peak_kb = status_kb(s.pid(), "VmHWM");
    s.signal(SIGTERM);
    s.wait_exit();

    std::printf("waiting in the menu (%.1f s)\n", idle_s);
    std::printf("  %-44s %10.3f ms\n", "processor time from start to the menu", cpu_before * 1e3);
    report("processor time while waiting, all threads", share, 0.5, "%");
    std::printf("  %-44s %10.3f ms\n", "processor time used in the wait", cpu_used_s * 1e3);
    std::printf("highlight moves (%d Down keys)\n", kMoves);
    report("key to highlight on screen, median", median(latencies), 5, "ms");
    std::printf("  %-44s %10.3f ms\n", "key to highlight on screen, slowest",
                *std::max_element(latencies.begin(), latencies.end()));
    report("terminal output of one move, largest", *std::max_element(bytes.begin(), bytes.end()),
           150, "bytes");
    std::printf("  %-44s %10.0f bytes\n", "terminal output of one move, median", median(bytes));
    report("peak memory after the moves (VmHWM)", static_cast<double>(peak_kb) / 1024.0, 16, "MB");
    return true;
}

}  // namespace

int main() {
    if (!start_up()) return 1;
    if (!in_the_menu()) return 1;
    return failures == 0 ? 0 : 1;
}
