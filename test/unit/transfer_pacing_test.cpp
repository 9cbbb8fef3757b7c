#include "platform/transfer_pacing.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fakes.hpp"
#include "platform/file_device.hpp"

namespace trs {
namespace {

namespace fs = std::filesystem;

TEST(TransferPacing, PauseAfterEachByteFromTheConstantTakenAsAByte) {
    EXPECT_EQ(pause_after_byte_ns(125), 131 * 8'000);
    EXPECT_EQ(pause_after_byte_ns(255), 8'000);
    EXPECT_EQ(pause_after_byte_ns(0), 256 * 8'000);
    EXPECT_EQ(pause_after_byte_ns(300), pause_after_byte_ns(44));  // 300 as a byte is 44
    EXPECT_EQ(pause_after_byte_ns(-1), pause_after_byte_ns(255));
}

TEST(TransferPacing, BytesTimesPauseOnTheClock) {
    fake::PaceClock clock;
    TransferPacer pacer(clock, 125);
    std::string sent;
    std::vector<std::int64_t> times;
    const auto start = clock.now;
    pacer.send("PA0,0;\r\n", [&](std::string_view b) {
        sent += b;
        times.push_back(clock.now - start);
    });
    EXPECT_EQ(sent, "PA0,0;\r\n");
    // one byte at a time, a pause after each, the last one's included
    ASSERT_EQ(times.size(), 8u);
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(times[i], 1048'000 * static_cast<std::int64_t>(i));
    EXPECT_EQ(clock.now - start, 8 * 1048'000);
}

TEST(TransferPacing, LateWakeSendsWhatIsDueInOneGo) {
    // A clock whose sleeps overshoot by 50 us, as a real sleep does: at 8 us a byte the
    // average pace holds by sending several bytes per wake.
    struct Overshooting : fake::PaceClock {
        void sleep_until_ns(std::int64_t deadline) override { now = deadline + 50'000; }
    } clock;
    TransferPacer pacer(clock, 255);
    const auto start = clock.now;
    std::size_t writes = 0, bytes = 0;
    pacer.send(std::string(1000, 'x'), [&](std::string_view b) {
        ++writes;
        bytes += b.size();
    });
    EXPECT_EQ(bytes, 1000u);
    EXPECT_LT(writes, 200u);
    const auto elapsed = clock.now - start;
    EXPECT_GE(elapsed, 1000 * 8'000);
    EXPECT_LE(elapsed, 1000 * 8'000 + 60'000);
}

TEST(TransferPacing, RestBetweenStatementsIsNotMadeUpFor) {
    fake::PaceClock clock;
    TransferPacer pacer(clock, 125);
    std::size_t first_write = 0;
    pacer.send("A", [](std::string_view) {});
    clock.now += 5'000'000'000;  // the program thinks for five seconds
    pacer.send("BC", [&](std::string_view b) {
        if (first_write == 0) first_write = b.size();
    });
    EXPECT_EQ(first_write, 1u);  // no burst of the bytes the rest could have carried
}

class DriverFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/trs-pacing-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write_driver(std::string bytes) {
        const auto path = (dir_ / "trsdrv.bin").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir_;
};

TEST_F(DriverFile, ConstantReadAtStartUp) {
    std::string record(300, 'h');
    record[265] = 90;
    record[266] = 0;
    EXPECT_EQ(read_transfer_constant(write_driver(record)), 90);
    record[265] = static_cast<char>(0xFF);
    record[266] = static_cast<char>(0xFF);
    EXPECT_EQ(read_transfer_constant(write_driver(record)), -1);
    // absent, or shorter than the record: the delivered value
    EXPECT_EQ(read_transfer_constant(write_driver(std::string(266, '\0'))), 125);
    EXPECT_EQ(read_transfer_constant((dir_ / "none.bin").string()), 125);
}

TEST_F(DriverFile, DevicePacesByTheConstantOfItsDriverFile) {
    std::string record(267, '\0');
    record[265] = static_cast<char>(255);
    const auto driver = write_driver(record);
    fake::Environment env;
    env.vars["TRSTEST_DEVICE"] = "/dev/null";
    fake::PaceClock clock;
    FileDeviceOpener opener(env, &clock, driver);
    EXPECT_EQ(opener.transfer_constant(), 255);
    const auto start = clock.now;
    opener.open_plotter("TRS")->write(std::string(100, 'x'));
    EXPECT_EQ(clock.now - start, 100 * 8'000);

    // without a plotter there is no driver: TRS is a file and nothing is paced
    fake::Environment none;
    const auto cwd = fs::current_path();
    fs::current_path(dir_);
    FileDeviceOpener unpaced(none, &clock, driver);
    const auto before = clock.now;
    unpaced.open_plotter("TRS")->write(std::string(100, 'x'));
    fs::current_path(cwd);
    EXPECT_EQ(clock.now, before);
}

}  // namespace
}  // namespace trs
