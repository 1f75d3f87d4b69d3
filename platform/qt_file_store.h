// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"

#include <string>
#include <utility>

namespace tagwright {

// The real file system. Reads take only regular files; a write keeps the file's owner,
// mode, attributes and other names, and leaves the old bytes whole if it fails (see
// platform/posix_file.h). Reasons are the system's wording of its errors.
class QtFileStore final : public FileStore {
public:
    using FileStore::read;
    using FileStore::write;

    // Where a write in place keeps the record of its unfinished save (the recovery files'
    // folder, see UnfinishedSaveRecord); none is kept until this is set.
    void keepUnfinishedSavesIn(std::string folder) { m_recordFolder = std::move(folder); }

    ReadResult read(const std::string &path, const ByteSink &put) override;
    std::optional<std::uint64_t> size(const std::string &path) override;
    std::optional<FileIdentity> identity(const std::string &path) override;
    WriteResult write(const std::string &path, const ByteSource &source) override;

private:
    std::string m_recordFolder;
};

} // namespace tagwright
