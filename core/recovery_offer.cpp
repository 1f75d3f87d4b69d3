// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery_offer.h"

#include "core/prompts.h"
#include "core/text_encoding.h"
#include "core/translation.h"

#include <array>
#include <ctime>
#include <iterator>
#include <utility>

namespace tagwright {

namespace {

// Turns the recovery files on a shelf into questions for the user and carries out each answer.
// offerRecovery() lists the shelf, compares each document's file with the identity its journal
// kept, asks, and then removes, restores or leaves the journal. Wording comes from two tables
// indexed by enum value, so their entries must stay in the order of RecoveryText and JournalFault.
// An entry missing from this table would still compile, as an empty text at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(RecoveryText::Count)> kWording = {
    QT_TRANSLATE_NOOP("Tagwright", "Recover Unsaved Text"),
    QT_TRANSLATE_NOOP("Tagwright",
                      "Tagwright ended before this document was saved:\n\n%1\nlast changed %2\n\n"
                      "Yes: restore the unsaved text now.\n"
                      "No: discard it for good.\n"
                      "Cancel: keep it and ask again at the next start."),
    QT_TRANSLATE_NOOP("Tagwright", "Untitled"),
    QT_TRANSLATE_NOOP("Tagwright", "The unsaved text of %1 cannot be read: %2"),
    QT_TRANSLATE_NOOP("Tagwright", "The unsaved text of %1 could not be discarded: %2"),
    QT_TRANSLATE_NOOP("Tagwright",
                      "Tagwright ended before this document was saved:\n\n%1\nlast changed %2\n\n"
                      "Another program has changed the file since.\n\n"
                      "Yes: keep both: restore the unsaved text as a new untitled document and "
                      "leave the file as it is.\n"
                      "No: discard it for good.\n"
                      "Cancel: keep it and ask again at the next start."),
};

// By JournalFault.
constexpr std::string_view kSkipped[] = {
    QT_TRANSLATE_NOOP("Tagwright", "Skipped the recovery file \"%1\": it is not a regular file."),
    QT_TRANSLATE_NOOP("Tagwright", "Skipped the recovery file \"%1\": it cannot be read (%2)."),
    QT_TRANSLATE_NOOP("Tagwright",
                      "Skipped the recovery file \"%1\": it is not a whole recovery file."),
    QT_TRANSLATE_NOOP("Tagwright", "Skipped the recovery file \"%1\": it claims %2 bytes of "
                                   "text but holds fewer."),
    QT_TRANSLATE_NOOP("Tagwright", "Skipped the recovery file \"%1\": at %2 bytes it is larger "
                                   "than any text Tagwright can hold."),
    QT_TRANSLATE_NOOP("Tagwright", "Skipped the recovery file \"%1\": there is not enough "
                                   "memory to read its %2 bytes back."),
};
// The table takes its size from its entries, so this catches a fault without a wording, as long as
// NotEnoughMemory stays the last enumerator. It cannot catch two entries in the wrong order.
static_assert(std::size(kSkipped) == static_cast<std::size_t>(JournalFault::NotEnoughMemory) + 1);

// The lines for the files the shelf passed over, one each.
std::string skippedLines(const std::vector<SkippedJournal> &skipped, const Translate &translate)
{
    // Stays empty when nothing was skipped, which offerRecovery() tests before showing it.
    std::string lines;
    for (const SkippedJournal &file : skipped) {
        if (!lines.empty())
            lines += '\n';
        lines +=
            filledIn(translate(skippedWording(file.fault)), {displayPath(file.path), file.detail});
    }
    return lines;
}

// Whether the document's file is there but is not the one the journal followed.
bool changedSince(const JournalHeader &header, FileStore &files)
{
    // Without a path or a recorded identity there is nothing to compare, so the document counts as
    // unchanged.
    if (header.path.empty() || !header.file)
        return false;
    const std::optional<FileIdentity> now = files.identity(header.path);
    // No identity now also counts as unchanged: the plain question is asked and a restored text
    // keeps its path.
    return now && *now != *header.file;
}

} // namespace

std::string_view recoveryWording(RecoveryText text)
{
    // Count is not a valid argument: it would index one past the end.
    return kWording[static_cast<std::size_t>(text)];
}

std::string_view skippedWording(JournalFault fault)
{
    return kSkipped[static_cast<std::size_t>(fault)];
}

std::string localTimeText(std::int64_t ns)
{
    const std::time_t seconds = static_cast<std::time_t>(ns / 1'000'000'000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return {};
    // A date such as "2026-12-20 14:02" takes 16 characters and a terminator. If the result did
    // not fit, strftime would return 0 and the text would be empty.
    std::array<char, 32> text{};
    const std::size_t size = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local);
    return std::string(text.data(), size);
}

std::string displayPath(std::string_view path)
{
    std::string text;
    // Takes the shortest valid run of one to four bytes at i. For the bytes 61 FF C3 A9, 61 passes
    // alone, FF fails at each length and is replaced, and C3 A9 passes at length 2.
    for (std::size_t i = 0; i < path.size();) {
        std::size_t length = 1;
        while (length <= 4 && !isValidUtf8(path.substr(i, length)))
            ++length;
        if (length > 4 || i + length > path.size()) {
            text += "\xEF\xBF\xBD";
            // Skips only the bad byte, so a valid character right after it is still found.
            ++i;
        } else {
            text += path.substr(i, length);
            i += length;
        }
    }
    return text;
}

bool offerRecovery(RecoveryShelf &shelf, Prompts &prompts, FileStore &files,
                   const RestoreDocument &restore, const Translate &translate)
{
    // The prompts translate the title where they show it; a text with parts filled in has to
    // be translated before they go in, or no translation would match it.
    const std::string_view title = recoveryWording(RecoveryText::Title);
    const auto wording = [&translate](RecoveryText text) {
        return translate(recoveryWording(text));
    };
    // A file left in place is offered again at the next start; the user hears why.
    const auto remove = [&](const ShelvedJournal &journal, const std::string &name) {
        if (const IoResult removed = shelf.remove(journal); !removed.ok)
            prompts.tell(filledIn(wording(RecoveryText::NotRemoved), {name, removed.error}), title);
    };
    // Must come before skipped(), which reports on the last list().
    const std::vector<ShelvedJournal> journals = shelf.list();
    std::string skipped = skippedLines(shelf.skipped(), translate);
    if (journals.empty() && !skipped.empty())
        prompts.tell(skipped, title);
    bool restored = false;
    for (const ShelvedJournal &journal : journals) {
        const std::string name = journal.header.path.empty() ? wording(RecoveryText::Untitled)
                                                             : displayPath(journal.header.path);
        // Settled once before asking, so that what Yes does matches the question shown.
        const bool changed = changedSince(journal.header, files);
        std::string question =
            filledIn(wording(changed ? RecoveryText::ChangedQuestion : RecoveryText::Question),
                     {name, localTimeText(journal.changedNs)});
        // The exchange empties skipped, so only the first question carries these lines.
        if (!skipped.empty())
            question.append("\n\n").append(std::exchange(skipped, {}));
        const Answer answer = prompts.ask(question, title, QuestionButtons::YesNoCancel);
        if (answer == Answer::Cancel)
            continue;
        if (answer == Answer::No) {
            remove(journal, name);
            continue;
        }
        std::string error;
        std::optional<RecoveredText> recovered = shelf.read(journal, error);
        if (!recovered) {
            prompts.tell(filledIn(wording(RecoveryText::Unreadable), {name, error}), title);
            // The unreadable journal stays on the shelf; only No or a successful restore removes
            // it.
            continue;
        }
        if (changed) {
            // Without its path and identity the text comes back untitled, no longer tied to the
            // file another program changed.
            recovered->header.path.clear();
            recovered->header.file.reset();
        }
        // The old file goes only once the text is safe in this run's own.
        if (restore(std::move(*recovered)))
            remove(journal, name);
        // Set even when restore() returns false, which only keeps the old journal in place.
        restored = true;
    }
    return restored;
}

} // namespace tagwright
