// The prepared shuttle drawings we ship: plotter commands of our own vocabulary only, every
// point on the sheet, thousands of statements, and the pen lifted at the end.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One plotter statement: two capital letters and the numbers behind them. A label keeps no
// numbers, and its text is dropped.
struct Command {
    std::string mnemonic;
    std::vector<double> numbers;
};

// Binary mode keeps CR LF as stored, which the line checks depend on. A file that cannot be opened
// gives an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits one line into commands: a mnemonic, then numbers separated by blanks or commas, ended
// by ";" or by the next mnemonic. A label's text runs to the end of the line.
bool parse_line(const std::string& line, std::vector<Command>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == ',' || c == ';') {
            ++i;
            continue;
        }
        // A mnemonic needs two capitals, so a lone last letter fails. The casts matter because
        // isupper takes no negative char values.
        if (i + 1 >= line.size() || !std::isupper(static_cast<unsigned char>(c)) ||
            !std::isupper(static_cast<unsigned char>(line[i + 1])))
            return false;
        Command cmd{line.substr(i, 2), {}};
        i += 2;
        if (cmd.mnemonic == "LB") {
            out.push_back(cmd);
            return true;
        }
        // Numbers go on until a letter or ";", so "PU 0 1920;" becomes PU with 0 and 1920. The ";"
        // is left for the outer loop to skip.
        while (i < line.size() && !std::isalpha(static_cast<unsigned char>(line[i])) &&
               line[i] != ';') {
            if (line[i] == ' ' || line[i] == ',') {
                ++i;
                continue;
            }
            char* end = nullptr;
            cmd.numbers.push_back(std::strtod(line.c_str() + i, &end));
            // strtod that takes nothing leaves end where it began; without this return the loop
            // would stay on the same character for ever.
            if (end == line.c_str() + i) return false;
            i = static_cast<std::size_t>(end - line.c_str());
        }
        out.push_back(cmd);
    }
    return true;
}

// A file under data/ and whether the tighter limits of the framed sheet apply to it.
struct DrawingCase {
    const char* file;
    bool keeps_clear_of_sheet_head;  // drawn inside Test 3's framed sheet
};

class ShuttleFileTest : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(ShuttleFileTest, IsPlotterTextThatStaysOnTheSheet) {
    const std::string text =
        read_file(std::string(TRSTEST_SOURCE_DIR) + "/data/" + GetParam().file);
    ASSERT_FALSE(text.empty()) << GetParam().file;
    // With fewer than five bytes the size() - 5 below would wrap to a huge position and substr
    // would throw.
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(text.size() - 5), "PU;\r\n") << "the pen is lifted at the end";

    const std::set<std::string> vocabulary{"IN", "PA", "PU", "PD", "SI",
                                           "SA", "SS", "LB", "CI", "ER"};
    int statements = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        std::vector<Command> commands;
        ASSERT_TRUE(parse_line(line, commands)) << line;
        for (const Command& c : commands) {
            ++statements;
            ASSERT_TRUE(vocabulary.count(c.mnemonic)) << line;
            // Coordinates are checked for these three alone; the numbers of the other commands are
            // not x, y pairs on the sheet.
            if (c.mnemonic != "PU" && c.mnemonic != "PD" && c.mnemonic != "PA") continue;
            // An even count is also what lets the loop below read k + 1.
            ASSERT_EQ(c.numbers.size() % 2, 0u) << line;
            for (std::size_t k = 0; k < c.numbers.size(); k += 2) {
                const double x = c.numbers[k], y = c.numbers[k + 1];
                ASSERT_TRUE(x >= 0 && x <= 1450 && y >= 0 && y <= 2150) << line;
                if (GetParam().keeps_clear_of_sheet_head) {
                    ASSERT_LE(y, 2000) << "the header row and title: " << line;
                    // The title block's edges themselves are allowed: 1100,200 fails, 1000,200
                    // passes.
                    ASSERT_FALSE(x > 1000 && x < 1230 && y > 100 && y < 280)
                        << "the title block: " << line;
                }
            }
        }
    }
    EXPECT_GE(statements, 3000);
    if (GetParam().keeps_clear_of_sheet_head) {
        EXPECT_NE(text.substr(0, 3), "IN;") << "follows the sheet head without resetting it";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShuttleFileTest,
                         ::testing::Values(DrawingCase{"columb74.trs", true},
                                           DrawingCase{"shuttle1.trs", false}));

}  // namespace
