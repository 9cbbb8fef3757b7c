// The harness itself, against /bin/sh: what the program tests rely on.
#include <gtest/gtest.h>

#include "pty_session.hpp"

namespace trs::e2e {
namespace {

TEST(PtySessionHarness, ReadsPositionsColoursKeysAndExit) {
    // Cursor-key mode on, a magenta word at 6,20, then echo the bytes of one key in hex.
    PtySession s(
        SessionOptions{{"/bin/sh", "-c",
                        "s=$(stty -g); stty raw -echo; printf "
                        "'\\033[?1h\\033[6;20H\\033[37;45mword\\033[m\\033[1;1Hready'; "
                        "k=$(dd bs=3 count=1 2>/dev/null | od -An -tx1 | tr -d ' '); stty \"$s\"; "
                        "printf '\\033[2;1H%s' \"$k\"; echo oops >&2; exit 3"},
                       {},
                       true});
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready")) << s.dump();
    EXPECT_EQ(s.text_at(6, 20, 4), "word");
    EXPECT_EQ(s.colours(6, 20).background, s.palette(5));
    EXPECT_EQ(s.colours(6, 19).background, s.palette(0));
    EXPECT_EQ(s.cursor(), (Position{1, 6}));
    s.key(VTERM_KEY_DOWN);
    ASSERT_TRUE(s.wait_for_text(2, 1, "1b4f42")) << s.dump();  // ESC O B: application mode
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 3);
    EXPECT_EQ(s.stderr_text(), "oops\n");
    EXPECT_TRUE(s.terminal_restored()) << s.terminal_difference();
}

TEST(PtySessionHarness, SeesChangedTerminalSettingsAndSignals) {
    PtySession s(SessionOptions{{"/bin/sh", "-c", "stty raw; printf go; sleep 30"}, {}, true});
    ASSERT_TRUE(s.wait_for_text(1, 1, "go"));
    s.signal(SIGTERM);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 128 + SIGTERM);
    EXPECT_FALSE(s.terminal_restored());
}

}  // namespace
}  // namespace trs::e2e
