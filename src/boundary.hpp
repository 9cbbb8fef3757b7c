// Forced into every translation unit outside src/platform: the program's logic reaches the
// operating system only through the interfaces of src/platform. The standard headers that the
// logic may use come first, so that their own declarations stay legal; after that, any use of
// the C library's OS entry points is a compile error.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#pragma GCC poison getenv secure_getenv setenv unsetenv putenv system popen pclose
#pragma GCC poison fopen freopen fdopen tmpfile
#pragma GCC poison printf fprintf vprintf vfprintf puts fputs putchar getchar scanf fscanf
#pragma GCC poison rand srand random srandom drand48
#pragma GCC poison localtime localtime_r gmtime gmtime_r strftime clock_gettime gettimeofday
#pragma GCC poison fork vfork execv execvp execve execl execlp posix_spawn posix_spawnp
#pragma GCC poison ioctl tcsetattr tcgetattr isatty nanosleep usleep sleep
#pragma GCC poison cout cerr clog cin
