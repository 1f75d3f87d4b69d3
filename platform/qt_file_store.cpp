#include "platform/qt_file_store.h"

#include "platform/posix_file.h"

ReadResult QtFileStore::Read(const std::string &path)
{
    return tagwright::ReadRegularFile(path);
}

std::optional<std::uint64_t> QtFileStore::Size(const std::string &path)
{
    return tagwright::RegularFileSize(path);
}

std::optional<FileIdentity> QtFileStore::Identity(const std::string &path)
{
    return tagwright::IdentityOf(path);
}

WriteResult QtFileStore::Write(const std::string &path, const ByteSource &source)
{
    return tagwright::WriteRegularFile(path, source);
}
