#include "platform/vplay.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/voc_file.hpp"

namespace trs {
namespace {

// The whole file, or the errno of the failing call.
int read_file(const std::string& path, std::vector<std::uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (n == 0) break;
        // A sound file is small; one far too large to be one is refused before it fills memory.
        if (bytes.size() > (256u << 20)) {
            error = EFBIG;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return error;
}

}  // namespace

void vplay(SamplePlayer& player, std::string_view file_name,
           const std::function<void(std::string_view)>& message) {
    std::string name(file_name);
    std::vector<std::uint8_t> bytes;
    if (int error = read_file(name, bytes); error != 0) {
        message("vplay: " + name + ": " + std::strerror(error));
        return;
    }
    VocSound sound;
    try {
        sound = decode_voc(bytes);
    } catch (const VocError& e) {
        message("vplay: " + name + ": " + e.what());
        return;
    }
    player.play_samples(sound.samples, sound.rate);
}

}  // namespace trs
