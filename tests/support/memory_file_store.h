// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"
#include "core/printer.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tagwright {

// Files that live in a map, with failures set up by the test, and a record of every write.
class MemoryFileStore final : public FileStore {
public:
    using FileStore::read;
    using FileStore::write;

    std::map<std::string, std::string> files;
    // Reads hand a file over in pieces of this many bytes (0: whole), waiting pieceDelay
    // before each piece after the first, as a slow disk would.
    std::size_t pieceSize = 0;
    std::chrono::milliseconds pieceDelay{0};
    // Reads and writes of these paths fail with the given reason.
    std::map<std::string, std::string> failures;
    std::vector<std::string> written; // paths, in order, of the writes that happened

    ReadResult read(const std::string &path, const ByteSink &put) override;
    std::optional<std::uint64_t> size(const std::string &path) override;
    // A file's inode counts the writes to the map, so every write makes a new identity.
    std::optional<FileIdentity> identity(const std::string &path) override;
    WriteResult write(const std::string &path, const ByteSource &source) override;

private:
    std::map<std::string, std::uint64_t> m_versions;
    std::uint64_t m_writes = 0;
};

// A printer that keeps what it was given, or fails with `failure` when that is set; with
// `available` false it is a system without a printer. With `stops` set, the user stops every
// job; `whileDrawing`, when set, runs in the middle of each, as the event loop may.
class RecordingPrinter final : public Printer {
public:
    struct Exported {
        std::string path;
        std::string text;
        friend bool operator==(const Exported &, const Exported &) = default;
    };
    std::vector<std::string> printed;
    std::vector<std::string> previewed;
    std::vector<Exported> exported;
    // The last job's title and font, whichever way it went.
    std::string title;
    FontSetting font;
    std::string failure;
    bool hasPrinter = true;
    bool stops = false;
    std::function<void()> whileDrawing;

    bool available() const override { return hasPrinter; }
    IoResult print(const PrintJob &job) override;
    IoResult preview(const PrintJob &job) override;
    IoResult exportPdf(const PrintJob &job, const std::string &path) override;

private:
    IoResult record(const PrintJob &job, std::vector<std::string> &into);
};

} // namespace tagwright
