#pragma once

#include "platform/files.hpp"

namespace trs {

class SystemFiles : public FileSystem {
  public:
    FileContent read_file(std::string_view name) override;
};

}  // namespace trs
