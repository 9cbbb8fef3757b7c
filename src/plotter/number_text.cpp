#include "plotter/number_text.hpp"

#include <bit>
#include <charconv>
#include <cmath>

namespace trs {
namespace {

// The exact decimal digits of a finite, non-zero magnitude: `digits` holds them without
// leading zeros, and the value is 0.d1d2d3... x 10^point.
struct ExactDigits {
    char digits[128];
    int count = 0;
    int point = 0;
};

// Values m x 2^e with -44 <= e <= 100 are done in 128-bit integers: m x 5^-e fits for the
// negative exponents, m << e for the positive ones. Every other value goes through the
// library's exact formatting.
bool exact_fast(float magnitude, ExactDigits& out) {
    int exp2 = 0;
    const float frac = std::frexp(magnitude, &exp2);  // magnitude = frac x 2^exp2, frac in [0.5, 1)
    const auto mant = static_cast<std::uint32_t>(std::ldexp(frac, 24));
    const int e = exp2 - 24;
    __extension__ using u128 = unsigned __int128;
    u128 n = mant;
    int point_shift = 0;
    if (e >= 0) {
        if (e > 100) return false;
        n <<= e;
    } else {
        if (e < -44) return false;
        for (int i = 0; i < -e; ++i) n *= 5;
        point_shift = e;  // n x 10^e
    }
    char rev[64];
    int len = 0;
    while (n != 0) {
        rev[len++] = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    }
    for (int i = 0; i < len; ++i) out.digits[i] = rev[len - 1 - i];
    out.count = len;
    out.point = len + point_shift;
    return true;
}

void exact_slow(float magnitude, ExactDigits& out) {
    char buf[256];
    // A float has at most 112 significant decimal digits; 120 after the point is exact.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(magnitude),
                             std::chars_format::scientific, 120);
    const char* p = buf;
    int count = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && count < 127) out.digits[count++] = *p;
    }
    int exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);
    out.count = count;
    out.point = exp10 + 1;
}

void append_digits_form(std::string& out, const char* d, int n, int e) {
    const int p = n + e;
    if (p <= 7 && e >= -7) {
        if (p <= 0) {
            out.push_back('.');
            out.append(static_cast<std::size_t>(-p), '0');
            out.append(d, static_cast<std::size_t>(n));
        } else if (p >= n) {
            out.append(d, static_cast<std::size_t>(n));
            out.append(static_cast<std::size_t>(p - n), '0');
        } else {
            out.append(d, static_cast<std::size_t>(p));
            out.push_back('.');
            out.append(d + p, static_cast<std::size_t>(n - p));
        }
        return;
    }
    out.push_back(d[0]);
    if (n > 1) {
        out.push_back('.');
        out.append(d + 1, static_cast<std::size_t>(n - 1));
    }
    out.push_back('E');
    int x = p - 1;
    out.push_back(x < 0 ? '-' : '+');
    if (x < 0) x = -x;
    if (x >= 100) out.push_back(static_cast<char>('0' + x / 100));
    out.push_back(static_cast<char>('0' + (x / 10) % 10));
    out.push_back(static_cast<char>('0' + x % 10));
}

}  // namespace

void append_number_text(std::string& out, float value) {
    out.push_back(std::signbit(value) && value != 0.0f ? '-' : ' ');
    const float magnitude = std::fabs(value);
    if (magnitude == 0.0f || !std::isfinite(magnitude)) {
        // Infinities and NaN never arise from the program's formulas; show them as 0 rather
        // than as garbage.
        out.append("0 ");
        return;
    }
    ExactDigits x;
    if (!exact_fast(magnitude, x)) exact_slow(magnitude, x);

    char d[8];
    int n = x.count < 7 ? x.count : 7;
    for (int i = 0; i < n; ++i) d[i] = x.digits[i];
    int point = x.point;
    if (x.count > 7 && x.digits[7] >= '5') {
        int i = n - 1;
        while (i >= 0 && d[i] == '9') d[i--] = '0';
        if (i >= 0) {
            ++d[i];
        } else {
            d[0] = '1';  // the carry ran through every digit: 9999999x becomes 1 x 10^7
            n = 1;
            ++point;
        }
    }
    while (n > 1 && d[n - 1] == '0') --n;
    // value = d1..dn x 10^(point - n)
    append_digits_form(out, d, n, point - n);
    out.push_back(' ');
}

void append_integer_text(std::string& out, std::int16_t value) {
    out.push_back(value < 0 ? '-' : ' ');
    const int magnitude = value < 0 ? -static_cast<int>(value) : value;
    char buf[8];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    out.append(buf, res.ptr);
    out.push_back(' ');
}

std::string number_text(float value) {
    std::string s;
    append_number_text(s, value);
    return s;
}

std::string integer_text(std::int16_t value) {
    std::string s;
    append_integer_text(s, value);
    return s;
}

}  // namespace trs
