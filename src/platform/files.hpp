// Files of the working directory.
#pragma once

#include <string>
#include <string_view>

namespace trs {

struct FileContent {
    enum class Status { ok, missing, unreadable };
    Status status = Status::ok;
    std::string bytes;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // The whole file `name` of the working directory.
    virtual FileContent read_file(std::string_view name) = 0;
};

}  // namespace trs
