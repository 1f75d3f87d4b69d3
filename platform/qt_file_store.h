#pragma once

#include "core/file_store.h"

namespace tagwright {

// Files through Qt. A write goes to a new file in the same folder that takes the old one's
// place, with its permissions, only once it is whole; reasons are Qt's wording of the
// system's error.
class QtFileStore final : public FileStore {
public:
    ReadResult read(const std::string &path) override;
    std::optional<std::uint64_t> size(const std::string &path) override;
    IoResult write(const std::string &path, std::string_view bytes) override;
};

} // namespace tagwright
