/*
 * Pins down how DOS text attributes turn into curses colours, styles and pair numbers, with no
 * terminal involved. Single styles are compared through a parameter table of attribute and colour
 * count. PairTable keeps state between requests, so its tests build a fresh table and the order of
 * the requests is part of the case.
 */
#include "platform/curses_colors.hpp"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace trs::curses_colors {
namespace {

TEST(CursesColorsTest, DosColoursMapToCursesColours) {
    // DOS numbers blue 1 and red 4, curses the other way round, and the same goes for cyan and
    // yellow with 3 and 6; the table has to swap them.
    constexpr short expected[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(kDosToCurses[i], expected[i]) << i;
}

struct StyleCase {
    std::uint8_t attr;
    int colors;
    Style style;
};

class StyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(StyleTest, AttributeLooksRight) {
    EXPECT_EQ(style_for(GetParam().attr, GetParam().colors), GetParam().style);
}

// 0x1E splits into background 1 and foreground 14, that is 8 + 6: yellow with the bright bit,
// which 16 colours show as COLOR_YELLOW + 8 and 8 colours as bold.
INSTANTIATE_TEST_SUITE_P(Table, StyleTest,
                         ::testing::Values(
                             // normal and highlight: light grey on black, light grey on magenta
                             StyleCase{0x07, 8, {COLOR_WHITE, COLOR_BLACK, false, false}},
                             StyleCase{0x57, 256, {COLOR_WHITE, COLOR_MAGENTA, false, false}},
                             // yellow (bright brown) on blue: the upper eight colours or bold
                             StyleCase{0x1E, 16, {COLOR_YELLOW + 8, COLOR_BLUE, false, false}},
                             StyleCase{0x1E, 8, {COLOR_YELLOW, COLOR_BLUE, true, false}},
                             StyleCase{0x40, 8, {COLOR_BLACK, COLOR_RED, false, false}},
                             // without colours: the highlight in reverse video
                             StyleCase{0x57, 0, {0, 0, false, true}},
                             StyleCase{0x0F, 2, {0, 0, true, false}}));

TEST(CursesColorsTest, NormalIsPairZeroAndHighlightOwnsPairOne) {
    PairTable t(64);
    EXPECT_EQ(t.pair_for(0x1E).number, 2);
    EXPECT_EQ(t.pair_for(0x57).number, 1);
    EXPECT_EQ(t.pair_for(0x07).number, 0);
    EXPECT_FALSE(t.pair_for(0x07).is_new);  // pair 0 is never redefined
}

TEST(CursesColorsTest, EachPairIsDefinedOnce) {
    PairTable t(64);
    EXPECT_TRUE(t.pair_for(0x57).is_new);
    EXPECT_FALSE(t.pair_for(0x57).is_new);
    EXPECT_TRUE(t.pair_for(0x1E).is_new);
    EXPECT_FALSE(t.pair_for(0x1E).is_new);
}

TEST(CursesColorsTest, AttributesBeyondThePairsGetTheNormalColours) {
    PairTable t(3);  // pairs 1 and 2 besides pair 0
    // 0x1E takes the last free pair; pair 1 stays reserved, so 0x57 still gets it after 0x40 has
    // been turned away.
    EXPECT_EQ(t.pair_for(0x1E).number, 2);
    EXPECT_EQ(t.pair_for(0x40).number, 0);
    EXPECT_FALSE(t.pair_for(0x40).is_new);
    EXPECT_EQ(t.pair_for(0x57).number, 1);
    EXPECT_EQ(PairTable(0).pair_for(0x57).number, 0);
}

}  // namespace
}  // namespace trs::curses_colors
