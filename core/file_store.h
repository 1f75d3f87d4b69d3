#pragma once

#include "core/io_result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// What a whole-file read gives back.
struct ReadResult {
    bool ok = true;
    std::string bytes; // the whole file, when ok
    std::string error; // the system's reason, when !ok
};

// The file system as the document commands use it: files are read whole and written whole.
class FileStore {
public:
    FileStore() = default;
    FileStore(const FileStore &) = delete;
    FileStore &operator=(const FileStore &) = delete;
    virtual ~FileStore() = default;

    virtual ReadResult read(const std::string &path) = 0;
    // The size in bytes of the file at path; nullopt when there is no file there.
    virtual std::optional<std::uint64_t> size(const std::string &path) = 0;
    // Replaces the file's content with bytes, all or nothing: on failure, or when the
    // program is killed half-way, the old file stays whole.
    virtual IoResult write(const std::string &path, std::string_view bytes) = 0;
};

} // namespace tagwright
