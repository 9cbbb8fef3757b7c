// Menu lines whose tests are still to come lead back to the menu's key loop.
#include "frame/entries.hpp"
#include "tests/tests.hpp"

namespace trs {

Entry test_transfer_speed(Context&) {
    return jump(menu_key_loop);
}

}  // namespace trs
