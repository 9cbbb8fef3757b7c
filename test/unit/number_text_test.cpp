/*
 * Checks how numbers are turned into the text that the interpreter would print: a blank or a minus
 * sign in front, at most seven significant digits, and a blank behind. A table fixes chosen values
 * and edge cases for floats, and a short test does the same for integers. A second, independent
 * implementation then rebuilds the float text from the C library's decimal expansion, and both are
 * compared over a long, repeatable pseudo-random sequence. A change to the format has to be made
 * in the table and in the reference as well.
 */
#include "plotter/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trs {
namespace {

struct NumberCase {
    float value;
    const char* text;
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, RendersInterpreterNumberText) {
    EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

// Zero and minus zero are covered only here, since the random comparison skips them; both print
// without a sign. The value .0000001 stays in fixed form because it has a single digit, while the
// larger 1.2345E-04 needs five and goes to exponent form.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    ::testing::Values(NumberCase{0.5f, " .5 "}, NumberCase{12.35f, " 12.35 "},
                      NumberCase{1500.0f, " 1500 "}, NumberCase{-1500.0f, "-1500 "},
                      NumberCase{0.0f, " 0 "}, NumberCase{-0.0f, " 0 "},
                      NumberCase{-0.25f, "-.25 "}, NumberCase{3.1415927f, " 3.141593 "},
                      NumberCase{1234567.5f, " 1234568 "}, NumberCase{10000000.0f, " 1E+07 "},
                      NumberCase{12345678.0f, " 1.234568E+07 "},
                      NumberCase{0.0000001f, " .0000001 "}, NumberCase{0.00012345f, " 1.2345E-04 "},
                      // the carry runs through the nines of 0.0099999998
                      NumberCase{0.01f, " .01 "},
                      // 9999999.5 rounds up past seven digits
                      NumberCase{9999999.5f, " 1E+07 "},
                      // an exact tie rounds up, not to even
                      NumberCase{1234566.5f, " 1234567 "}, NumberCase{9999999.0f, " 9999999 "},
                      NumberCase{587.4412f, " 587.4412 "}, NumberCase{749.99994f, " 749.9999 "},
                      NumberCase{1e-8f, " 1E-08 "}, NumberCase{3.4028235e38f, " 3.402823E+38 "},
                      NumberCase{1.17549435e-38f, " 1.175494E-38 "},
                      NumberCase{1.4e-45f, " 1.401298E-45 "}, NumberCase{1e-30f, " 1E-30 "}));

TEST(IntegerText, SignDigitsAndBlank) {
    EXPECT_EQ(integer_text(1), " 1 ");
    EXPECT_EQ(integer_text(0), " 0 ");
    // The minus takes the place of the leading blank, so the text is no longer than the sign and
    // digits plus the closing blank. The two values are the limits of a 16-bit integer.
    EXPECT_EQ(integer_text(-32768), "-32768 ");
    EXPECT_EQ(integer_text(32767), " 32767 ");
}

}  // namespace
}  // namespace trs

namespace trs {
namespace {

// The number text rebuilt from glibc's exact decimal expansion of the value, by the rules:
// seven significant digits, the eighth decides (5 to 9 up), fixed or exponent form.
std::string reference_text(float v) {
    char buf[256];
    // A float widens to double exactly, and 121 significant digits hold the full expansion of any
    // float, so printf's own rounding cannot disturb the eighth digit.
    std::snprintf(buf, sizeof buf, "%.120e", static_cast<double>(std::fabs(v)));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    }
    // The position of the decimal point counted from the front of the digits: 12.35 is 1.235e+01,
    // which gives 2.
    int point = std::atoi(p + 1) + 1;
    std::string d = digits.substr(0, 7);
    if (digits[7] >= '5') {
        int i = 6;
        // The carry turns trailing nines into zeros until it meets a digit it can raise. For
        // 9999999.5 it runs off the front, so the digits become 1000000 and the point moves from 7
        // to 8.
        while (i >= 0 && d[static_cast<std::size_t>(i)] == '9')
            d[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d[static_cast<std::size_t>(i)];
        } else {
            d = "1000000";
            ++point;
        }
    }
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const int n = static_cast<int>(d.size());
    // The power of ten of the last digit kept. For 0.00012345 the point is -3 and five digits
    // remain, giving -8, which is below the limit of -7 and selects the exponent form.
    const int e = point - n;
    std::string out = v < 0 ? "-" : " ";
    if (point <= 7 && e >= -7) {
        // Three fixed layouts: .25 has its point before the digits, 1500 is "15" filled up with
        // two zeros, and 12.35 is split after two digits.
        if (point <= 0) {
            out += "." + std::string(static_cast<std::size_t>(-point), '0') + d;
        } else if (point >= n) {
            out += d + std::string(static_cast<std::size_t>(point - n), '0');
        } else {
            out += d.substr(0, static_cast<std::size_t>(point)) + "." +
                   d.substr(static_cast<std::size_t>(point));
        }
    } else {
        out += d.substr(0, 1);
        if (n > 1) out += "." + d.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", point - 1 < 0 ? '-' : '+', std::abs(point - 1));
        out += ex;
    }
    return out + " ";
}

TEST(NumberText, AgreesWithTheExactExpansionAcrossTheRange) {
    std::uint32_t state = 12345;
    // The fixed seed and the wrapping 32-bit arithmetic give the same sequence on every run, so a
    // failure can be repeated.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 50000; ++i) {
        // every finite bit pattern, and values shaped like plotter coordinates
        std::uint32_t bits = next();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v) || v == 0.0f) continue;
        ASSERT_EQ(number_text(v), reference_text(v)) << std::hexfloat << v;
        // Gives values from -1000 up to just under 3000 in steps of a thousandth.
        const float coordinate = static_cast<float>(next() % 4000000) / 1000.0f - 1000.0f;
        if (coordinate == 0.0f) continue;
        ASSERT_EQ(number_text(coordinate), reference_text(coordinate)) << coordinate;
    }
}

}  // namespace
}  // namespace trs
