// trsview on small command files: the figures it prints, the sheets it writes, its errors.
#include "platform/trsview.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace trs {
namespace {

namespace fs = std::filesystem;

// Each test gets a directory of its own, and file(), read() and the output paths all go through
// dir_, so tests never see each other's sheets.
class Trsview : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/trsview-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& content) {
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is handed to run().
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return (dir_ / name).string();
    }
    int run(const std::vector<std::string>& args) {
        // Both streams are emptied first, so a test that calls run() several times compares only
        // the latest run's text.
        out_.str("");
        err_.str("");
        return trsview_main(args, out_, err_);
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(Trsview, FiguresOfASmallDrawing) {
    // 10 cm down at 4 cm/s with a drop and a lift (2.55 s), then 14.14 cm up at 14 cm/s
    // (1.01 s).
    const std::string a = file("a.trs", "IN;PA0,0;PD800,0;PU;PA0,800;");
    ASSERT_EQ(run({a, "-o", (dir_ / "out.svg").string()}), 0) << err_.str();
    // 800 units are 10.0 cm; 2.55 s and 1.01 s add up to 3.56 s, shown as 3.6 s and as 4 whole
    // seconds.
    EXPECT_EQ(out_.str(),
              "plotting time: 4 s (3.6 s)\n"
              "pen-down travel: 10.0 cm\n"
              "pen-up travel: 14.1 cm\n"
              "pen lifts: 1\n"
              "labels: 0\n"
              "sheets: " +
                  (dir_ / "out.svg").string() + "\n");
    EXPECT_NE(read("out.svg").find("<polyline points=\"0,0 800,0\"/>"), std::string::npos);
}

TEST_F(Trsview, FilesInOrderOntoTheirSheets) {
    const std::string a = file("a.trs", "IN;PA0,0;PD800,0;PU;");
    const std::string b = file("b.trs", "IN;PA100,100;SA;LBP}R{I\r");
    ASSERT_EQ(run({a, b, "-o", (dir_ / "out.svg").string()}), 0) << err_.str();
    const std::string report = out_.str();
    EXPECT_NE(report.find("labels: 1\n  PŘÍ\n"), std::string::npos) << report;
    EXPECT_NE(report.find("out.svg " + (dir_ / "out-2.svg").string() + "\n"), std::string::npos)
        << report;
    EXPECT_EQ(read("out.svg").find("100,"), std::string::npos);  // the label is on sheet 2
    EXPECT_NE(read("out-2.svg").find("<polyline"), std::string::npos);
}

TEST_F(Trsview, UsageAndUnreadableFiles) {
    const std::string a = file("a.trs", "IN;");
    // In turn: no arguments, no -o, no input file, -o without its value, and an unknown option.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {a}, {"-o", "x.svg"}, {a, "-o"}, {a, "-x", "-o", "x.svg"}}) {
        EXPECT_EQ(run(args), 2);
        EXPECT_EQ(err_.str(), "usage: trsview FILE... -o OUT.svg [--png]\n");
    }
    const std::string missing = (dir_ / "missing.trs").string();
    // The readable file comes first, yet no sheet may be left behind when a later input fails.
    EXPECT_EQ(run({a, missing, "-o", (dir_ / "out.svg").string()}), 1);
    EXPECT_EQ(err_.str(), "trsview: cannot read " + missing + ": No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.svg"));
    // The directory "no" does not exist, so the output cannot be created; that gives 1, while 2 is
    // kept for usage errors.
    EXPECT_EQ(run({a, "-o", (dir_ / "no" / "out.svg").string()}), 1);
    EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace trs
