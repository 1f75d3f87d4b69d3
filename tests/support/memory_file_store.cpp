#include "tests/support/memory_file_store.h"

namespace tagwright {

ReadResult MemoryFileStore::Read(const std::string &path)
{
    if (const auto failure = failures.find(path); failure != failures.end())
        return {false, {}, failure->second};
    const auto file = files.find(path);
    if (file == files.end())
        return {false, {}, "No such file or directory"};
    return {true, file->second, {}};
}

std::optional<std::uint64_t> MemoryFileStore::Size(const std::string &path)
{
    const auto file = files.find(path);
    if (file == files.end())
        return std::nullopt;
    return file->second.size();
}

IoResult MemoryFileStore::Write(const std::string &path, std::string_view bytes)
{
    if (const auto failure = failures.find(path); failure != failures.end())
        return IoResult::Failed(failure->second);
    files[path] = bytes;
    written.push_back(path);
    return IoResult::Done();
}

IoResult RecordingPrinter::Print(std::string_view utf8)
{
    if (!failure.empty())
        return IoResult::Failed(failure);
    printed.emplace_back(utf8);
    return IoResult::Done();
}

} // namespace tagwright
