// Files of the working directory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace trs {

struct FileContent {
    enum class Status { ok, missing, unreadable };
    Status status = Status::ok;
    std::string bytes;
};

// A file opened for random access, holding records of a fixed length.
class RecordFile {
  public:
    virtual ~RecordFile() = default;
    // Record 1, the first `length` bytes, in one read; bytes the file does not have read as
    // zeros. Throws PlatformError.
    virtual std::string read_first_record() = 0;
    // Writes record 1 at offset 0 in one write and flushes it to the disk before returning,
    // so that it survives a restart. Nothing beyond the record is touched. Throws
    // PlatformError.
    virtual void write_first_record(std::string_view bytes) = 0;
    virtual void close() = 0;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // The whole file `name` of the working directory.
    virtual FileContent read_file(std::string_view name) = 0;
    // Opens `name` of the working directory for reading and writing records of `length`
    // bytes, creating it when it does not exist. Throws PlatformError.
    virtual std::unique_ptr<RecordFile> open_record_file(std::string_view name,
                                                         std::size_t length) = 0;
};

}  // namespace trs
