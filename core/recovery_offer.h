// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/io_result.h"
#include "core/recovery_journal.h"
#include "core/translation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

class Prompts;

// A recovery file left by a run that ended without saving.
struct ShelvedJournal {
    std::string name; // the file's name in the store
    JournalHeader header;
    std::int64_t changedNs = 0; // when it was last written, in ns since the epoch
};

// A file named like a recovery file of a run that is no longer running, passed over.
struct SkippedJournal {
    std::string path; // where it is, as bytes
    JournalFault fault = JournalFault::Damaged;
    std::string detail; // the system's reason for Unreadable; the bytes at issue for a size
    friend bool operator==(const SkippedJournal &, const SkippedJournal &) = default;
};

// The recovery files of runs that are no longer running.
class RecoveryShelf {
public:
    RecoveryShelf() = default;
    RecoveryShelf(const RecoveryShelf &) = delete;
    RecoveryShelf &operator=(const RecoveryShelf &) = delete;
    virtual ~RecoveryShelf() = default;

    // Newest first. While this object lives no other run offers them. Only regular files
    // whose head is whole and whose size fits what the head says and what memory allows are
    // listed, each checked without waiting and before more than its head is read.
    virtual std::vector<ShelvedJournal> list() = 0;
    // The files the last list() passed over, and why.
    virtual std::vector<SkippedJournal> skipped() const = 0;
    // The document the file holds; nullopt with the reason in `error` when it cannot be read,
    // or no longer passes list()'s checks.
    virtual std::optional<RecoveredText> read(const ShelvedJournal &journal,
                                              std::string &error) = 0;
    virtual IoResult remove(const ShelvedJournal &journal) = 0;
};

// The texts of the recovery question, in one table, marked for translation where they are
// written. %1 and %2 are filled in.
enum class RecoveryText {
    Title,
    Question,
    Untitled,
    Unreadable,
    NotRemoved,
    ChangedQuestion,
    Count
};
// One line of the recovery question for a file it passed over: %1 is the file, %2 the detail.
std::string_view skippedWording(JournalFault fault);
std::string_view recoveryWording(RecoveryText text);

// "2026-12-20 14:02" in local time.
std::string localTimeText(std::int64_t ns);
// The path as UTF-8 for a message: bytes that are not UTF-8 each become U+FFFD.
std::string displayPath(std::string_view path);

// Puts the recovered text in as the document: its bytes, titled with its path, marked
// modified; true once the text is safe in this run's own recovery file.
using RestoreDocument = std::function<bool(RecoveredText &&recovered)>;

// Asks about each file on the shelf, newest first; each one restored comes back as a document
// of its own. Yes restores it and then removes the file, No removes it, Cancel or closing the
// box keeps it for later. True when one was restored or more. The
// question and the messages go through translate before the path, the time and the system's
// reason are filled in; the title goes to the prompts as marked, for them to translate.
// The first question has a line for each file the shelf skipped (told alone when there is
// nothing to ask). When the document's file is there but no longer what the journal says
// (`files` tells), the question says so and Yes keeps both: the text comes back as an
// untitled document and the file is left alone.
bool offerRecovery(RecoveryShelf &shelf, Prompts &prompts, FileStore &files,
                   const RestoreDocument &restore, const Translate &translate);

} // namespace tagwright
