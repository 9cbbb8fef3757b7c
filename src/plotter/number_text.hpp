// The interpreter's number text: sign position, up to seven significant digits, one blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace trs {

// Appends the number text of a single-precision value: "-" or a blank, the digits rounded
// half up to 7 significant digits on the exact binary value, fixed or exponent form, a blank.
void append_number_text(std::string& out, float value);

// The same for a 16-bit whole number.
void append_integer_text(std::string& out, std::int16_t value);

// The same texts written to `out`, which has room for kMaxNumberText bytes; returns the end.
inline constexpr std::size_t kMaxNumberText = 16;
char* put_number_text(char* out, float value);
char* put_integer_text(char* out, std::int16_t value);

std::string number_text(float value);
std::string integer_text(std::int16_t value);

}  // namespace trs
