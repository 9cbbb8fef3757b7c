#include "frame/program_error.hpp"

#include <string_view>

namespace trs {

std::string ProgramError::address() const {
    std::string_view file = where_.file_name();
    if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    return std::string(file) + ":" + std::to_string(where_.line());
}

}  // namespace trs
