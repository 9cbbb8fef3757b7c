#include "plotter/number_text.hpp"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    ::testing::Values(NumberCase{0.5f, " .5 "}, NumberCase{12.35f, " 12.35 "},
                      NumberCase{1500.0f, " 1500 "}, NumberCase{-1500.0f, "-1500 "},
                      NumberCase{0.0f, " 0 "}, NumberCase{-0.0f, " 0 "},
                      NumberCase{-0.25f, "-.25 "}, NumberCase{3.1415927f, " 3.141593 "},
                      NumberCase{1234567.5f, " 1234568 "}, NumberCase{10000000.0f, " 1E+07 "},
                      NumberCase{12345678.0f, " 1.234568E+07 "},
                      NumberCase{0.0000001f, " .0000001 "},
                      NumberCase{0.00012345f, " 1.2345E-04 "},
                      // the carry runs through the nines of 0.0099999998
                      NumberCase{0.01f, " .01 "},
                      // 9999999.5 rounds up past seven digits
                      NumberCase{9999999.5f, " 1E+07 "},
                      // an exact tie rounds up, not to even
                      NumberCase{1234566.5f, " 1234567 "},
                      NumberCase{9999999.0f, " 9999999 "},
                      NumberCase{587.4412f, " 587.4412 "},
                      NumberCase{749.99994f, " 749.9999 "},
                      NumberCase{1e-8f, " 1E-08 "},
                      NumberCase{3.4028235e38f, " 3.402823E+38 "},
                      NumberCase{1.17549435e-38f, " 1.175494E-38 "},
                      NumberCase{1.4e-45f, " 1.401298E-45 "},
                      NumberCase{1e-30f, " 1E-30 "}));

TEST(IntegerText, SignDigitsAndBlank) {
    EXPECT_EQ(integer_text(1), " 1 ");
    EXPECT_EQ(integer_text(0), " 0 ");
    EXPECT_EQ(integer_text(-32768), "-32768 ");
    EXPECT_EQ(integer_text(32767), " 32767 ");
}

}  // namespace
}  // namespace trs
