// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memory_file_store.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace tagwright {

// Stands in for the disk and the printer in tests. Files are a map from path to bytes, and a path
// listed in the failures makes reading and writing return its message at once. A write gives its
// path a new version, which goes into the identity along with the size and a hash of the bytes.
// The printer sends printing, preview and PDF export through one routine that notes the job, then
// stops, fails or keeps the text.
ReadResult MemoryFileStore::read(const std::string &path, const ByteSink &put)
{
    if (const auto failure = failures.find(path); failure != failures.end())
        return {false, {}, failure->second, {}};
    const auto file = files.find(path);
    if (file == files.end())
        return {false, {}, "No such file or directory", {}};
    const std::string_view bytes = file->second;
    // Without a piece size the whole file is one piece; the minimum of 1 keeps the step above zero
    // for an empty file.
    const std::size_t piece = pieceSize > 0 ? pieceSize : std::max<std::size_t>(bytes.size(), 1);
    // An empty file still gets one call of put(), with no bytes. Ten bytes in pieces of 4 go out
    // as 4, 4 and 2.
    for (std::size_t done = 0; done < bytes.size() || done == 0; done += piece) {
        if (done > 0)
            std::this_thread::sleep_for(pieceDelay);
        if (!put(bytes.substr(done, piece)))
            return {false, {}, {}, {}};
    }
    return {true, {}, {}, identity(path)};
}

std::optional<std::uint64_t> MemoryFileStore::size(const std::string &path)
{
    const auto file = files.find(path);
    if (file == files.end())
        return std::nullopt;
    return file->second.size();
}

std::optional<FileIdentity> MemoryFileStore::identity(const std::string &path)
{
    const auto file = files.find(path);
    if (file == files.end())
        return std::nullopt;
    // Files the test put in the map directly count as version 0 until they are written; a
    // change the test makes in the map shows in the hash that stands for the time. Each
    // path is a device of its own, so that no two files are ever taken for one.
    return FileIdentity{std::hash<std::string>{}(path), m_versions[path], file->second.size(),
                        static_cast<std::int64_t>(std::hash<std::string>{}(file->second))};
}

WriteResult MemoryFileStore::write(const std::string &path, const ByteSource &source)
{
    if (const auto failure = failures.find(path); failure != failures.end())
        return {false, failure->second, {}};
    std::string bytes;
    // The text is gathered whole before the map is touched, so a source that gives up leaves the
    // old file as it was.
    if (!source([&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        }))
        return {false, "the text could not be made", {}};
    files[path] = std::move(bytes);
    // The count runs over all paths and only rises, so writing the same bytes again still changes
    // the identity.
    m_versions[path] = ++m_writes;
    written.push_back(path);
    return {true, {}, identity(path)};
}

IoResult RecordingPrinter::record(const PrintJob &job, std::vector<std::string> &into)
{
    title = job.title;
    font = job.font;
    // Runs before the outcome is chosen, so the hook can still set a stop or a failure for this
    // very job.
    if (whileDrawing)
        whileDrawing();
    if (stops)
        return IoResult::stoppedByUser();
    if (!failure.empty())
        return IoResult::failed(failure);
    into.emplace_back(job.utf8);
    return IoResult::done();
}

IoResult RecordingPrinter::print(const PrintJob &job)
{
    return record(job, printed);
}

IoResult RecordingPrinter::preview(const PrintJob &job)
{
    return record(job, previewed);
}

IoResult RecordingPrinter::exportPdf(const PrintJob &job, const std::string &path)
{
    std::vector<std::string> texts;
    const IoResult result = record(job, texts);
    if (result.ok)
        exported.push_back({path, texts.front()});
    return result;
}

} // namespace tagwright
