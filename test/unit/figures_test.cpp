/*
 * Compares the plotter figures byte by byte with what arrives at a fake device. The figures take
 * their position and text from ctx.st and write through ctx.channel, so a test sets the fields
 * first and then calls the drawing function. The header row also moves the position on, and the
 * padding of the title block depends on the column it starts from.
 */
#include "plotter/figures.hpp"

#include <gtest/gtest.h>

#include "fakes.hpp"

namespace trs {
namespace {

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

struct FigureWorld : ::testing::Test {
    fake::World w;
    Context ctx{w.platform, w.screen};
    void SetUp() override {
        ctx.channel.open(w.devices);
        ctx.st.label_end = "\r";
        ctx.st.title_text = "TRSTEST v.3.0 - 21/3/93-31/8/95";
    }
};

TEST_F(FigureWorld, TitleBlockFromColumnZero) {
    ctx.st.label_x = 1120;
    ctx.st.label_y = 168;
    draw_title_block(ctx);
    const std::string g1("\x2A\x58\x48\x41\x43\x4C\x5C\x6A\x72\x79\xF1", 11);
    const std::string g2("\x22\x58\x48\x41\x43\x4C\x74\x7B\x7A\x71\xF1", 11);
    // The length is given because the third byte is 0, where a plain C string would end.
    const std::string g3("\x04\x60\x00\x52\x20\x70\x79\x7B\x74\x63\x6A\xF2", 12);
    const std::string g4("\x01\x48\x70\x79\x72\x62\x32\x7B\x74\x4C\xC3", 11);
    const std::string glyphs = "UC" + blanks(7) + g1 + "UC" + blanks(1) + g2 + blanks(3) + "UC" +
                               blanks(12) + g3 + blanks(4) + "UC" + blanks(12) + g4;
    // The first blanks fill up to 14-column stops: "PU" and 12 make 14, " 1120 " and 8 the next
    // 14. The glyphs go out twice, one unit apart. The second frame starts 4 units further out and
    // is 8 larger both ways, so it surrounds the first evenly.
    const std::string expected =
        "PU" + blanks(12) + " 1120 " + blanks(8) + " 168 " + glyphs +  //
        "PU" + blanks(2) + " 1121 " + blanks(8) + " 169 " + glyphs +   //
        "PU" + blanks(2) + " 1096 " + blanks(8) + " 144 " +            //
        "ER" + blanks(11) + " 180 " + blanks(9) + " 84 \r\n" +         // wrapped count
        "PU" + blanks(12) + " 1092 " + blanks(8) + " 140 " +           //
        "ER" + blanks(7) + " 188 " + blanks(9) + " 92 \r\n" +          //
        "SI2,0,0,3;PU" + blanks(2) + " 1004 " + blanks(8) + " 104 " +  //
        "LBTRSTEST v.3.0 - 21/3/93-31/8/95\r" +                        //
        "PU" + blanks(12) + " 1056 " + blanks(8) + " 216 CI16" +       //
        "PU" + blanks(3) + " 1048 " + blanks(8) + " 204 SI4,0,0,3;LBC" + blanks(10) + "\r";
    EXPECT_EQ(w.devices.output, expected);
    EXPECT_EQ(ctx.channel.column(), 0);
}

TEST_F(FigureWorld, HeaderRow) {
    ctx.st.label_x = 72;
    ctx.st.label_y = 2044;
    ctx.st.date_text = "21.03.1995";
    ctx.st.drawing_order = 1;
    ctx.st.machine_number = 1234;
    ctx.st.test_label = "1";
    plot_header_row(ctx);
    EXPECT_EQ(w.devices.output,
              "SA;PU 72 " + blanks(5) + " 2044 LBDATUM:21.03.1995\r\r\n" +         //
                  "PU 472 " + blanks(7) + " 2044 LBPO}RAD{I: 1 \r\r\n" +           //
                  "PU 760 " + blanks(7) + " 2044 LB}C{ISLO STROJE: 1234 \r\r\n" +  //
                  "PU 1240 " + blanks(6) + " 2034 SI5,0,0,5;LBTEST:1\r\r\n" +      //
                  "SS;\r\n");
    EXPECT_EQ(ctx.st.label_x, 72 + 1168);
    // a second row starts 1168 further right
    plot_header_row(ctx);
    // The first row made five writes, 0 to 4, so index 5 opens the second row.
    EXPECT_NE(w.devices.writes[5].find(" 1240 "), std::string::npos);
}

TEST_F(FigureWorld, HeaderRowWithEmptyDateAndNegativeOrder) {
    ctx.st.label_x = 72;
    ctx.st.label_y = 2044;
    ctx.st.drawing_order = -32768;
    plot_header_row(ctx);
    EXPECT_NE(w.devices.writes[0].find("LBDATUM:\r\r\n"), std::string::npos);
    EXPECT_NE(w.devices.writes[1].find("LBPO}RAD{I:-32768 \r\r\n"), std::string::npos);
}

TEST_F(FigureWorld, ResultLabelAndCross) {
    ctx.st.label_x = 208;
    ctx.st.label_y = 1420;
    ctx.st.result_caption = "Rychlost kresby =";
    ctx.st.result_value = 12.35f;
    ctx.st.result_unit = "cm/s";
    plot_result_label(ctx);
    // Values below one are written without the leading zero. The second label lands on the same
    // spot, as this function leaves label_x and label_y alone.
    ctx.st.result_value = 0.5f;
    plot_result_label(ctx);
    // The arms reach 20 units from the centre: 50 - 20 = 30 and 50 + 20 = 70.
    ctx.st.cross_x = 50;
    ctx.st.cross_y = 50;
    draw_cross(ctx);
    EXPECT_EQ(w.devices.output,
              "SA;PU 208  1420 LBRychlost kresby = 12.35 cm/s\r\r\nSS;\r\n"
              "SA;PU 208  1420 LBRychlost kresby = .5 cm/s\r\r\nSS;\r\n"
              "PA PU  30  50 PD  70  50 \r\nPU  50  70 PD  50  30 PU \r\n");
}

}  // namespace
}  // namespace trs
