// Prompted line input: a whole number or a text, with the interpreter's refusal rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/context.hpp"

namespace trs {

// What an answer means, or why it is refused.
struct NumberAnswer {
    enum class Status { accepted, refused, overflow };
    Status status;
    std::int16_t value = 0;
};
NumberAnswer parse_number_answer(std::string_view line);
std::optional<std::string> parse_text_answer(std::string_view line);

// Reads one line at the cursor with echo and editing (Backspace, Left, Right, Home, End),
// at most 255 characters; Enter ends it and the cursor goes to column 1 of the next row.
// Ctrl+C throws BreakRequest.
std::string read_line(Context& ctx);

void ask_number(Context& ctx, std::string_view prompt, std::int16_t& field);
void ask_text(Context& ctx, std::string_view prompt, std::string& field);

}  // namespace trs
