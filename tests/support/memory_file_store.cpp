#include "tests/support/memory_file_store.h"

namespace tagwright {

ReadResult MemoryFileStore::read(const std::string &path)
{
    if (const auto failure = failures.find(path); failure != failures.end())
        return {false, {}, failure->second};
    const auto file = files.find(path);
    if (file == files.end())
        return {false, {}, "No such file or directory"};
    return {true, file->second, {}};
}

std::optional<std::uint64_t> MemoryFileStore::size(const std::string &path)
{
    const auto file = files.find(path);
    if (file == files.end())
        return std::nullopt;
    return file->second.size();
}

IoResult MemoryFileStore::write(const std::string &path, std::string_view bytes)
{
    if (const auto failure = failures.find(path); failure != failures.end())
        return IoResult::failed(failure->second);
    files[path] = bytes;
    written.push_back(path);
    return IoResult::done();
}

IoResult RecordingPrinter::print(std::string_view utf8)
{
    if (!failure.empty())
        return IoResult::failed(failure);
    printed.emplace_back(utf8);
    return IoResult::done();
}

} // namespace tagwright
