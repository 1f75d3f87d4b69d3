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

// The recovery files of runs that are no longer running.
class RecoveryShelf {
public:
    RecoveryShelf() = default;
    RecoveryShelf(const RecoveryShelf &) = delete;
    RecoveryShelf &operator=(const RecoveryShelf &) = delete;
    virtual ~RecoveryShelf() = default;

    // Newest first. While this object lives no other run offers them.
    virtual std::vector<ShelvedJournal> list() = 0;
    // The document the file holds; nullopt with the reason in `error` when it cannot be read.
    virtual std::optional<RecoveredText> read(const ShelvedJournal &journal,
                                              std::string &error) = 0;
    virtual IoResult remove(const ShelvedJournal &journal) = 0;
};

// The texts of the recovery question, in one table, marked for translation where they are
// written. %1 and %2 are filled in.
enum class RecoveryText { Title, Question, Untitled, Unreadable, NotRemoved, Count };
std::string_view recoveryWording(RecoveryText text);

// "2026-12-20 14:02" in local time.
std::string localTimeText(std::int64_t ns);
// The path as UTF-8 for a message: bytes that are not UTF-8 each become U+FFFD.
std::string displayPath(std::string_view path);

// Puts the recovered text in as the document: its bytes, titled with its path, marked
// modified; true once the text is safe in this run's own recovery file.
using RestoreDocument = std::function<bool(RecoveredText &&recovered)>;

// Asks about each file on the shelf, newest first, until one is restored (a window holds one
// document; the rest wait for a later start). Yes restores it and then removes the file, No
// removes it, Cancel or closing the box keeps it for later. True when one was restored. The
// question and the messages go through translate before the path, the time and the system's
// reason are filled in; the title goes to the prompts as marked, for them to translate.
bool offerRecovery(RecoveryShelf &shelf, Prompts &prompts, const RestoreDocument &restore,
                   const Translate &translate);

} // namespace tagwright
