/*
 * Looks up one variable, keeping unset (nullopt) apart from set but empty (an empty string).
 */
#include "platform/system_environment.hpp"

#include <cstdlib>

namespace trs {

std::optional<std::string> SystemEnvironment::get(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace trs
