#include "platform/system_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace trs {

FileContent SystemFiles::read_file(std::string_view name) {
    FileContent out;
    const std::string path(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.status = errno == ENOENT || errno == ENOTDIR ? FileContent::Status::missing
                                                         : FileContent::Status::unreadable;
        return out;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.bytes.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            out.status = FileContent::Status::unreadable;
            out.bytes.clear();
            break;
        }
    }
    ::close(fd);
    return out;
}

}  // namespace trs
