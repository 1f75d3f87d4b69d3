// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_file_store.h"

#include "platform/posix_file.h"

namespace tagwright {

// Hands each call to the POSIX file helpers and returns their result unchanged; only writing uses
// the store's own state.
ReadResult QtFileStore::read(const std::string &path, const ByteSink &put)
{
    return readRegularFile(path, put);
}

std::optional<std::uint64_t> QtFileStore::size(const std::string &path)
{
    return regularFileSize(path);
}

std::optional<FileIdentity> QtFileStore::identity(const std::string &path)
{
    return identityOf(path);
}

WriteResult QtFileStore::write(const std::string &path, const ByteSource &source)
{
    // The folder is looked up at each write, so setting it affects only the writes begun
    // afterwards.
    return writeRegularFile(path, source, m_recordFolder);
}

} // namespace tagwright
