/*
 * Checks how a typed answer turns into a value, at two levels. The table and the text rules call
 * the parsers directly on strings. The AskWorld tests queue keystrokes in a fake terminal, then
 * let ask_number or ask_text consume them, and compare both the stored field and the rows left on
 * the screen. The keys must be queued before the call, because the test has no chance to type once
 * the question is being asked.
 */
#include "frame/input.hpp"

#include <gtest/gtest.h>

#include "fakes.hpp"
#include "frame/program_error.hpp"

namespace trs {
namespace {

using Status = NumberAnswer::Status;

struct NumberCase {
    const char* answer;
    Status status;
    int value;
};

class NumberAnswerTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberAnswerTest, Parses) {
    const auto a = parse_number_answer(GetParam().answer);
    EXPECT_EQ(a.status, GetParam().status) << GetParam().answer;
    // The value counts only for accepted answers; the 0 in the overflow and refused rows is a
    // filler that is not compared.
    if (a.status == Status::accepted) {
        EXPECT_EQ(a.value, GetParam().value) << GetParam().answer;
    }
}

// Halves round to the even neighbour: 12.5 gives 12, 13.5 gives 14 and 25e-1 (2.5) gives 2. The
// range check follows the rounding, so 32767.5 becomes 32768 and overflows. A "D" exponent works
// like "E", and an exponent too small to represent gives 0, not an error.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberAnswerTest,
    ::testing::Values(
        NumberCase{"", Status::accepted, 0}, NumberCase{"   \t", Status::accepted, 0},
        NumberCase{"1234", Status::accepted, 1234}, NumberCase{"  -5  ", Status::accepted, -5},
        NumberCase{"+7", Status::accepted, 7}, NumberCase{"32767", Status::accepted, 32767},
        NumberCase{"-32768", Status::accepted, -32768}, NumberCase{"12.5", Status::accepted, 12},
        NumberCase{"13.5", Status::accepted, 14}, NumberCase{"-2.5", Status::accepted, -2},
        NumberCase{".5", Status::accepted, 0}, NumberCase{"1.5E3", Status::accepted, 1500},
        NumberCase{"25e-1", Status::accepted, 2}, NumberCase{"1D2", Status::accepted, 100},
        NumberCase{"1e-999", Status::accepted, 0}, NumberCase{"32768", Status::overflow, 0},
        NumberCase{"-32769", Status::overflow, 0}, NumberCase{"32767.5", Status::overflow, 0},
        NumberCase{"1e999", Status::overflow, 0}, NumberCase{"abc", Status::refused, 0},
        NumberCase{"12ab", Status::refused, 0}, NumberCase{"1,2", Status::refused, 0},
        NumberCase{"1 2", Status::refused, 0}, NumberCase{".", Status::refused, 0},
        NumberCase{"-", Status::refused, 0}, NumberCase{"1e", Status::refused, 0},
        NumberCase{"&H10", Status::refused, 0}));

TEST(TextAnswer, RulesOfTheInterpreter) {
    EXPECT_EQ(parse_text_answer("  12.05.1995  "), "12.05.1995");
    EXPECT_EQ(parse_text_answer(""), "");
    // A bare comma refuses the answer; inside quotes it is ordinary text. Quotes also keep inner
    // blanks, while blanks outside them are dropped.
    EXPECT_EQ(parse_text_answer("12,05"), std::nullopt);
    EXPECT_EQ(parse_text_answer("\"12,05\""), "12,05");
    EXPECT_EQ(parse_text_answer("  \" a b \"  "), " a b ");
    EXPECT_EQ(parse_text_answer("\"open to the end"), "open to the end");
    EXPECT_EQ(parse_text_answer("\"ab\"c"), std::nullopt);
    // A quote is special only as the first character after the blanks.
    EXPECT_EQ(parse_text_answer("a\"b"), "a\"b");
}

struct AskWorld : ::testing::Test {
    fake::World w;
    // ctx is built from members of w, so w has to be declared first.
    Context ctx{w.platform, w.screen};
    void SetUp() override {
        w.screen.set_viewport(3, 20);
        // The cursor starts on the viewport's last row, so Enter scrolls the question from row 20
        // to 19. Column 24 accounts for the 23 blanks in the expected rows.
        w.screen.locate(20, 24);
    }
};

TEST_F(AskWorld, AcceptedAnswerScrollsTheQuestionUp) {
    w.terminal.type_text("1234\r");
    std::int16_t field = 99;
    ask_number(ctx, "NAPIS CISLO STROJE : ", field);
    EXPECT_EQ(field, 1234);
    EXPECT_EQ(w.screen.row_text(19), std::string(23, ' ') + "NAPIS CISLO STROJE : ? 1234");
    EXPECT_EQ(w.screen.cursor_row(), 20);
    EXPECT_EQ(w.screen.cursor_col(), 1);
}

TEST_F(AskWorld, RefusedAnswerAsksAgainFromColumnOne) {
    w.terminal.type_text("abc\r7\r");
    std::int16_t field = 99;
    ask_number(ctx, "P : ", field);
    EXPECT_EQ(field, 7);
    // answer row, empty row, "Redo from start", the prompt again; then the new line
    EXPECT_EQ(w.screen.row_text(16), std::string(23, ' ') + "P : ? abc");
    EXPECT_EQ(w.screen.row_text(17), "");
    EXPECT_EQ(w.screen.row_text(18), "Redo from start");
    EXPECT_EQ(w.screen.row_text(19), "P : ? 7");
}

TEST_F(AskWorld, OverflowStandsBeforeRedoFromStart) {
    // The second Enter is an empty answer, which is accepted as 0 and replaces the 99. The extra
    // "Overflow" row pushes the first question up to row 15, one higher than after a plain
    // refusal.
    w.terminal.type_text("32768\r\r");
    std::int16_t field = 99;
    ask_number(ctx, "P : ", field);
    EXPECT_EQ(field, 0);
    EXPECT_EQ(w.screen.row_text(15), std::string(23, ' ') + "P : ? 32768");
    EXPECT_EQ(w.screen.row_text(16), "");
    EXPECT_EQ(w.screen.row_text(17), "Overflow");
    EXPECT_EQ(w.screen.row_text(18), "Redo from start");
    EXPECT_EQ(w.screen.row_text(19), "P : ?");
}

TEST_F(AskWorld, EditingKeys) {
    // "125", Left, Left, Backspace -> "25"; Home, "-" -> "-25"; End, "0" -> "-250"
    w.terminal.type_text("125");
    w.terminal.type(fake::extended(75));
    w.terminal.type(fake::extended(75));
    // After two Lefts the cursor stands on the "2", so Backspace removes the "1" before it.
    w.terminal.type("\b");
    w.terminal.type(fake::extended(71));
    w.terminal.type("-");
    w.terminal.type(fake::extended(79));
    w.terminal.type_text("0\r");
    std::int16_t field = 0;
    ask_number(ctx, "P : ", field);
    EXPECT_EQ(field, -250);
    EXPECT_EQ(w.screen.row_text(19), std::string(23, ' ') + "P : ? -250");
}

TEST_F(AskWorld, AnswerIsLimitedTo255Characters) {
    // The long answer needs several rows, hence the full-height viewport.
    w.screen.set_viewport(1, 25);
    w.screen.locate(1, 1);
    w.terminal.type_text(std::string(300, 'x') + "\r");
    std::string field;
    ask_text(ctx, "", field);
    EXPECT_EQ(field.size(), 255u);
}

TEST_F(AskWorld, CodePageLettersAreKept) {
    w.terminal.type("\x9E");  // Ř as the keyboard decoder delivers it
    w.terminal.type_text("ez\r");
    std::string field;
    ask_text(ctx, "D : ", field);
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(field,
              "\x9E"
              "ez");
}

TEST_F(AskWorld, CtrlCBreaks) {
    // No Enter follows: Ctrl-C ends the question in the middle of an answer.
    w.terminal.type_text("12\x03");
    std::int16_t field = 0;
    EXPECT_THROW(ask_number(ctx, "P : ", field), BreakRequest);
}

}  // namespace
}  // namespace trs
