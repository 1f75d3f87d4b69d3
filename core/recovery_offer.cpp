// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery_offer.h"

#include "core/prompts.h"
#include "core/text_encoding.h"
#include "core/translation.h"

#include <array>
#include <ctime>

namespace tagwright {

namespace {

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
};

} // namespace

std::string_view recoveryWording(RecoveryText text)
{
    return kWording[static_cast<std::size_t>(text)];
}

std::string localTimeText(std::int64_t ns)
{
    const std::time_t seconds = static_cast<std::time_t>(ns / 1'000'000'000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return {};
    std::array<char, 32> text{};
    const std::size_t size = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local);
    return std::string(text.data(), size);
}

std::string displayPath(std::string_view path)
{
    std::string text;
    for (std::size_t i = 0; i < path.size();) {
        std::size_t length = 1;
        while (length <= 4 && !isValidUtf8(path.substr(i, length)))
            ++length;
        if (length > 4 || i + length > path.size()) {
            text += "\xEF\xBF\xBD";
            ++i;
        } else {
            text += path.substr(i, length);
            i += length;
        }
    }
    return text;
}

bool offerRecovery(RecoveryShelf &shelf, Prompts &prompts, const RestoreDocument &restore,
                   const Translate &translate)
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
    for (const ShelvedJournal &journal : shelf.list()) {
        const std::string name = journal.header.path.empty() ? wording(RecoveryText::Untitled)
                                                             : displayPath(journal.header.path);
        const std::string question =
            filledIn(wording(RecoveryText::Question), {name, localTimeText(journal.changedNs)});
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
            continue;
        }
        // The old file goes only once the text is safe in this run's own.
        if (restore(std::move(*recovered)))
            remove(journal, name);
        return true;
    }
    return false;
}

} // namespace tagwright
