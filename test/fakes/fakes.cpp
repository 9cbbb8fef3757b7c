/*
 * Scripted platform fakes that record what the code under test does and throw PlatformError on
 * request. The objects handed out by Devices and Files hold references to their owner's strings,
 * logs and failure switches, so the owner must outlive them, and a test can change a switch while
 * they are open.
 */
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
    // With fail_after at 1 the first write counts it down to 0 and the second throws before
    // anything is recorded; a negative value stays as it is.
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

void RecordFile::step(const std::string& what) {
    log_.push_back(what);
    // Matches by prefix, so "write" also catches "write 128"; an empty fail_on_ is a prefix of
    // everything and needs its own test.
    if (what.rfind(fail_on_, 0) == 0 && !fail_on_.empty()) throw PlatformError("Device I/O error");
}

std::string RecordFile::read_first_record() {
    step("read");
    std::string record = bytes_.substr(0, std::min(bytes_.size(), length_));
    record.resize(length_, '\0');
    return record;
}

void RecordFile::write_first_record(std::string_view bytes) {
    step("write " + std::to_string(bytes.size()));
    if (bytes_.size() < bytes.size()) bytes_.resize(bytes.size(), '\0');
    bytes_.replace(0, bytes.size(), bytes);
}

void RecordFile::close() {
    step("close");
}

std::unique_ptr<trs::RecordFile> Files::open_record_file(std::string_view name,
                                                         std::size_t length) {
    log.push_back("open " + std::string(name));
    if (fail_on == "open") throw PlatformError("Device I/O error");
    // Opening for random access creates the file.
    std::string& bytes = files[std::string(name)];
    return std::make_unique<RecordFile>(bytes, length, log, fail_on);
}

}  // namespace trs::fake
