/*
 * Works on raw POSIX descriptors, either reading a whole file or keeping a handle on one record at
 * offset 0. Reading a whole file reports trouble as a status, while the record file throws a
 * PlatformError worded by file_error_message. The record handle owns its descriptor: close()
 * reports a failure, whereas the destructor closes silently what is still open.
 */
#include "platform/system_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errors.hpp"

namespace trs {
namespace {

[[noreturn]] void fail(int error_number) {
    throw PlatformError(std::string(file_error_message(error_number)));
}

class SystemRecordFile : public RecordFile {
  public:
    SystemRecordFile(int fd, std::size_t length) : fd_(fd), length_(length) {}
    ~SystemRecordFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    SystemRecordFile(const SystemRecordFile&) = delete;
    SystemRecordFile& operator=(const SystemRecordFile&) = delete;

    std::string read_first_record() override {
        std::string record(length_, '\0');
        ssize_t n;
        do {
            // The explicit offset leaves the file position alone, so reads and writes of the
            // record can alternate without seeking.
            n = ::pread(fd_, record.data(), length_, 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) fail(errno);
        // A short file: the bytes it lacks stay zero.
        return record;
    }

    void write_first_record(std::string_view bytes) override {
        ssize_t n;
        do {
            n = ::pwrite(fd_, bytes.data(), bytes.size(), 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) fail(errno);
        // A short write sets no errno, so EIO stands in for it and gives "Device I/O error".
        if (static_cast<std::size_t>(n) != bytes.size()) fail(EIO);
        // Some write errors only show when the data is forced out to the disk.
        if (::fsync(fd_) != 0) fail(errno);
    }

    void close() override {
        if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) {
            // Cleared before the throw, so that the destructor does not close the same number
            // again.
            fd_ = -1;
            fail(errno);
        }
        fd_ = -1;
    }

  private:
    int fd_;
    std::size_t length_;
};

}  // namespace

std::string_view file_error_message(int error_number) {
    switch (error_number) {
        case ENOENT:
        case ENOTDIR:
            return "Path not found";
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return "Permission denied";
        case ENOSPC:
        case EDQUOT:
            return "Disk full";
        case EMFILE:
        case ENFILE:
            return "Too many files";
        case EISDIR:
            return "Path/File access error";
        default:
            return "Device I/O error";
    }
}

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
            // A directory ends up here: it opens for reading, but read fails. Bytes already
            // gathered are dropped, so a partial file is not taken for a whole one.
            out.status = FileContent::Status::unreadable;
            out.bytes.clear();
            break;
        }
    }
    ::close(fd);
    return out;
}

std::unique_ptr<RecordFile> SystemFiles::open_record_file(std::string_view name,
                                                          std::size_t length) {
    const std::string path(name);
    int fd;
    do {
        // An absent file is created empty, and its first record then reads as all zero bytes.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(errno);
    return std::make_unique<SystemRecordFile>(fd, length);
}

}  // namespace trs
