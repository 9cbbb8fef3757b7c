#include "plotter/number_text.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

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

// Writes a number text; the longest is "-1.234568E-100 ", 15 bytes.
struct TextBuffer {
    char* p;
    void put(char ch) { *p++ = ch; }
    // At most seven bytes at a time: plain loops beat library calls here.
    void put(const char* s, int len) {
        for (int i = 0; i < len; ++i) *p++ = s[i];
    }
    void zeros(int count) {
        for (int i = 0; i < count; ++i) *p++ = '0';
    }
};

void put_digits_form(TextBuffer& out, const char* d, int n, int e) {
    const int p = n + e;
    if (p <= 7 && e >= -7) {
        if (p <= 0) {
            out.put('.');
            out.zeros(-p);
            out.put(d, n);
        } else if (p >= n) {
            out.put(d, n);
            out.zeros(p - n);
        } else {
            out.put(d, p);
            out.put('.');
            out.put(d + p, n - p);
        }
        return;
    }
    out.put(d[0]);
    if (n > 1) {
        out.put('.');
        out.put(d + 1, n - 1);
    }
    out.put('E');
    int x = p - 1;
    out.put(x < 0 ? '-' : '+');
    if (x < 0) x = -x;
    if (x >= 100) out.put(static_cast<char>('0' + x / 100));
    out.put(static_cast<char>('0' + (x / 10) % 10));
    out.put(static_cast<char>('0' + x % 10));
}

// The first eight significant digits of a magnitude from 1e-5 up, exactly: the value is
// m x 2^e with a 24-bit m, so m x 10^k >> -e is the floor of value x 10^k in 64 bits.
// `point` is the number of digits before the decimal point. False outside that range.
bool first_eight_digits(float magnitude, std::uint64_t& eight, int& point) {
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const int biased = static_cast<int>(bits >> 23);
    if (biased == 0) return false;  // subnormal: far below the range
    const std::uint64_t mant = (bits & 0x7FFFFFu) | 0x800000u;
    const int shift = 150 - biased;  // magnitude = mant / 2^shift
    if (shift <= 0 || shift > 63) return false;
    static constexpr std::uint64_t kPow10[] = {
        1,        10,        100,        1000,        10000,        100000,       1000000,
        10000000, 100000000, 1000000000, 10000000000, 100000000000, 1000000000000};
    const std::uint64_t whole = mant >> shift;
    int p = 0;
    if (whole > 0) {
        while (p < 9 && whole >= kPow10[p]) ++p;
    } else {
        // leading zeros after the point: the smallest z with magnitude x 10^z >= 1
        int z = 1;
        while (z <= 5 && (mant * kPow10[z]) >> shift == 0) ++z;
        if (z > 5) return false;
        p = 1 - z;
    }
    const int k = 8 - p;
    if (k < 0 || k > 12) return false;
    eight = (mant * kPow10[k]) >> shift;
    point = p;
    return true;
}

}  // namespace

char* put_number_text(char* out, float value) {
    TextBuffer text{out};
    text.put(std::signbit(value) && value != 0.0f ? '-' : ' ');
    const float magnitude = std::fabs(value);
    if (magnitude == 0.0f || !std::isfinite(magnitude)) {
        // Infinities and NaN never arise from the program's formulas; show them as 0 rather
        // than as garbage.
        text.put("0 ", 2);
        return text.p;
    }
    // Whole numbers below 10 000 000 are their own digits: by far the most common case.
    if (magnitude < 10000000.0f && magnitude == std::floor(magnitude)) {
        auto res = std::to_chars(text.p, text.p + 8, static_cast<std::uint32_t>(magnitude));
        *res.ptr++ = ' ';
        return res.ptr;
    }

    char d[8];
    int n = 7;
    int point = 0;
    std::uint64_t eight = 0;
    if (first_eight_digits(magnitude, eight, point)) {
        std::uint64_t seven = eight / 10;
        if (eight % 10 >= 5 && ++seven == 10000000) {
            seven = 1000000;  // the carry ran through every digit
            ++point;
        }
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        auto v = static_cast<std::uint32_t>(seven);
        for (int i = 5; i >= 1; i -= 2, v /= 100) {
            std::memcpy(d + i, kPairs + 2 * (v % 100), 2);
        }
        d[0] = static_cast<char>('0' + v);
    } else {
        ExactDigits x;
        if (!exact_fast(magnitude, x)) exact_slow(magnitude, x);
        n = x.count < 7 ? x.count : 7;
        for (int i = 0; i < n; ++i) d[i] = x.digits[i];
        point = x.point;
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
    }
    while (n > 1 && d[n - 1] == '0') --n;
    // value = d1..dn x 10^(point - n)
    put_digits_form(text, d, n, point - n);
    text.put(' ');
    return text.p;
}

char* put_integer_text(char* out, std::int16_t value) {
    *out++ = value < 0 ? '-' : ' ';
    const int magnitude = value < 0 ? -static_cast<int>(value) : value;
    auto res = std::to_chars(out, out + 6, magnitude);
    *res.ptr++ = ' ';
    return res.ptr;
}

void append_number_text(std::string& out, float value) {
    char buf[kMaxNumberText];
    out.append(buf, put_number_text(buf, value));
}

void append_integer_text(std::string& out, std::int16_t value) {
    char buf[kMaxNumberText];
    out.append(buf, put_integer_text(buf, value));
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
