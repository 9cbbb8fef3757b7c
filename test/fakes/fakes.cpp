#include "fakes.hpp"

namespace trs::fake {

std::string extended(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}
std::string up() {
    return extended(72);
}
std::string down() {
    return extended(80);
}
std::string page_up() {
    return extended(73);
}
std::string page_down() {
    return extended(81);
}

void Device::write(std::string_view bytes) {
    if (fail_after_ == 0) throw PlatformError(message_);
    if (fail_after_ > 0) --fail_after_;
    sink_.append(bytes);
    writes_.emplace_back(bytes);
}

std::unique_ptr<trs::PlotterDevice> Devices::open_plotter(std::string_view) {
    ++opens;
    if (!open_error.empty()) throw PlatformError(open_error);
    return std::make_unique<Device>(output, writes, fail_after, write_error);
}

void Shell::run(std::string_view command_line) {
    if (!start_error.empty()) throw PlatformError(start_error);
    commands.emplace_back(command_line);
    if (auto it = actions.find(command_line); it != actions.end()) it->second();
}

}  // namespace trs::fake
