// Every outside effect the program has, in one bundle of narrow interfaces.
#pragma once

#include "platform/clock.hpp"
#include "platform/device.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/rng.hpp"
#include "platform/shell.hpp"
#include "platform/speaker.hpp"
#include "platform/terminal.hpp"

namespace trs {

struct Platform {
    Terminal& terminal;
    DeviceOpener& devices;
    Shell& shell;
    Clock& clock;
    Environment& environment;
    RandomSource& rng;
    Speaker& speaker;
    FileSystem& files;
};

}  // namespace trs
