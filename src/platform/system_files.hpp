#pragma once

#include "platform/files.hpp"

namespace trs {

class SystemFiles : public FileSystem {
  public:
    FileContent read_file(std::string_view name) override;
    std::unique_ptr<RecordFile> open_record_file(std::string_view name,
                                                 std::size_t length) override;
};

// The interpreter's message for a failed file operation.
std::string_view file_error_message(int error_number);

}  // namespace trs
