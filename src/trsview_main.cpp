// trsview: plotter command files to pictures, with the mechanics model's estimate.
#include <iostream>

#include "platform/trsview.hpp"

int main(int argc, char** argv) {
    return trs::trsview_main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
