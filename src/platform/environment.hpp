/*
 * Abstract lookup of a setting by name, whose result may be absent.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trs {

class Environment {
public:
    virtual ~Environment() = default;
    virtual std::optional<std::string> get(std::string_view name) = 0;
};

}  // namespace trs
