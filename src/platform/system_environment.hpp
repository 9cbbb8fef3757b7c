// The process environment.
#pragma once

#include "platform/environment.hpp"

namespace trs {

class SystemEnvironment : public Environment {
  public:
    std::optional<std::string> get(std::string_view name) override;
};

}  // namespace trs
