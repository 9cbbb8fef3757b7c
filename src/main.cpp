// trstest: the service and test program for the TRASOLIN K318 pen plotter.
#include "platform/real_main.hpp"

int main(int argc, char** argv) { return trs::real_main(argc, argv); }
