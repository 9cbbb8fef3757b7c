/*
 * Pins the exact bytes a StatementRenderer produces and a PlotterChannel sends. Zones are 14
 * columns wide, and a statement ending in zone or open gets no CR LF, so the column carries over
 * to the next render on the same renderer; the order of calls within a test therefore matters.
 */
#include "plotter/channel.hpp"

#include <gtest/gtest.h>

#include "fakes.hpp"
#include "frame/program_error.hpp"

namespace trs {
namespace {

std::string render(StatementRenderer& r, Statement s) {
    std::string out;
    r.render(s, out);
    return out;
}

TEST(StatementRenderer, WorkedStatements) {
    StatementRenderer r;
    EXPECT_EQ(render(r, {"PA PU ", num(30), num(50), "PD ", num(70), num(50)}),
              "PA PU  30  50 PD  70  50 \r\n");
    const std::string date = "21.03.1995";
    // "SA;PU 72 " fills 9 columns with its trailing blank, so the zone adds 5 to reach 14.
    EXPECT_EQ(render(r, {"SA;PU", num(72), zone, num(2044), "LBDATUM:", date, "\r"}),
              "SA;PU 72 " + std::string(5, ' ') + " 2044 LBDATUM:21.03.1995\r\r\n");
    EXPECT_EQ(render(r, {"PU 760 2400 "}), "PU 760 2400 \r\n");
}

TEST(StatementRenderer, ZoneOnAZoneStartSendsAFullZone) {
    StatementRenderer r;
    EXPECT_EQ(render(r, {"", zone}), std::string(14, ' '));
    EXPECT_EQ(r.column(), 14);
    EXPECT_EQ(render(r, {zone}), std::string(14, ' '));
    // The column is 28 here; x makes it 29, and 13 blanks lead to 42.
    EXPECT_EQ(render(r, {"x", zone, open}), "x" + std::string(13, ' '));
    EXPECT_EQ(r.column(), 42);
}

TEST(StatementRenderer, ControlBytesAndCarriageReturnInTheCount) {
    StatementRenderer r;
    // LF and other control bytes do not count; CR resets before the next zone is computed.
    EXPECT_EQ(render(r, {"ab\n\x01", zone}), "ab\n\x01" + std::string(12, ' '));
    // From column 14, abc leads to 17, CR goes back to 0, and the zone is a full 14.
    EXPECT_EQ(render(r, {"abc\r", zone}), "abc\r" + std::string(14, ' '));
    // label_end followed by ';' leaves the count at 0 and sends no LF
    EXPECT_EQ(render(r, {"LBX", "\r", open}), "LBX\r");
    EXPECT_EQ(r.column(), 0);
}

TEST(StatementRenderer, CountWrapsAfter255) {
    StatementRenderer r;
    render(r, {std::string(255, 'a'), open});
    EXPECT_EQ(r.column(), 255);
    // 255 + 1 wraps to 0, so the zone after one more byte is a full one
    EXPECT_EQ(render(r, {"b", zone, open}), "b" + std::string(14, ' '));
    EXPECT_EQ(r.column(), 14);
    // bytes above 127 count like any printable byte
    render(r, {"\xC8\xFF", open});
    EXPECT_EQ(r.column(), 16);
}

TEST(StatementRenderer, LongLinesAreNeverBroken) {
    StatementRenderer r;
    const std::string long_text(1000, 'x');
    EXPECT_EQ(render(r, {long_text}), long_text + "\r\n");
}

TEST(PlotterChannel, OneWritePerStatement) {
    fake::Devices devices;
    PlotterChannel ch;
    ch.open(devices);
    ch.send({"IN;"});
    // The CR LF after IN; put the column back to 0, so "PU 1.5 " takes 7 columns and the zone adds
    // 7 blanks.
    ch.send({"PU", num(1.5f), zone, integer(-3), open});
    ch.send({"PD;"});
    ASSERT_EQ(devices.writes.size(), 3u);
    EXPECT_EQ(devices.writes[1], "PU 1.5        -3 ");
    EXPECT_EQ(devices.output, "IN;\r\nPU 1.5        -3 PD;\r\n");
}

TEST(PlotterChannel, FailedWriteBecomesProgramErrorAtTheStatement) {
    fake::Devices devices;
    devices.fail_after = 1;
    devices.write_error = "Out of paper";
    PlotterChannel ch;
    ch.open(devices);
    ch.send({"IN;"});
    // The error's address names the line of the failing send, which must therefore stay exactly
    // two lines below this one.
    const int line = __LINE__ + 2;
    try {
        ch.send({"PD;"});
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_STREQ(e.what(), "Out of paper");
        EXPECT_EQ(e.address(), "channel_test.cpp:" + std::to_string(line));
    }
    EXPECT_FALSE(ch.is_open());
}

}  // namespace
}  // namespace trs
