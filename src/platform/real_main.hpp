#pragma once

namespace trs {

// Parses the command line, builds the real platform, runs the program and restores the
// terminal on every way out. Returns the exit status.
int real_main(int argc, char** argv);

}  // namespace trs
