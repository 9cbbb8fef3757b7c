#include "platform/real_main.hpp"

#include <cstdio>

namespace trs {

int real_main(int, char**) {
    std::fputs("trstest: the terminal is not built yet\n", stderr);
    return 1;
}

}  // namespace trs
