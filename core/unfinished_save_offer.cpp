// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unfinished_save_offer.h"

#include "core/prompts.h"
#include "core/recovery_offer.h"

#include <array>

namespace tagwright {

namespace {

// Settles the saves that a shelf lists, one after another, by what the user answers. A save whose
// path names another file now is told about and its record dropped; the others are asked about,
// and the answer leads to putBack(), to forget() or to nothing. The message texts are picked from
// the table, translated and then filled in with paths and reasons. The table's entries stand in
// the order of UnfinishedSaveText, whose Count gives the size.
constexpr std::array<std::string_view, static_cast<std::size_t>(UnfinishedSaveText::Count)>
    kWording = {
        QT_TRANSLATE_NOOP("Tagwright", "Unfinished Save"),
        QT_TRANSLATE_NOOP("Tagwright",
                          "Tagwright ended while it was saving this file, before the save was "
                          "finished:\n\n%1\n\nThe file may now hold the new text in part and its "
                          "old bytes after it. The old bytes are kept whole in:\n\n%2\n\n"
                          "Yes: put the old bytes back, as the file was before that save.\n"
                          "No: keep the file as it is now, and delete the old bytes.\n"
                          "Cancel: keep both and ask again at the next start."),
        QT_TRANSLATE_NOOP("Tagwright",
                          "Tagwright ended while it was saving %1, before the save was finished. "
                          "Another file has taken its place since, so nothing was put back; the "
                          "old bytes of the file that was being saved are kept in %2."),
        QT_TRANSLATE_NOOP("Tagwright",
                          "The old bytes of %1 could not be put back: %2. They are still kept "
                          "in %3."),
        QT_TRANSLATE_NOOP("Tagwright", "The old bytes of %1, kept in %2, could not be deleted: %3"),
};

} // namespace

std::string_view unfinishedSaveWording(UnfinishedSaveText text)
{
    // The enumerator is the index, so a text moved in the enum has to move in the table too; Count
    // is one past the end and no valid argument.
    return kWording[static_cast<std::size_t>(text)];
}

void offerUnfinishedSaves(UnfinishedSaveShelf &shelf, Prompts &prompts, const Translate &translate)
{
    const std::string_view title = unfinishedSaveWording(UnfinishedSaveText::Title);
    // Translates the text with its %1 to %3 still in it: once the paths were filled in, it would
    // no longer be the text marked for translation.
    const auto wording = [&translate](UnfinishedSaveText text) {
        return translate(unfinishedSaveWording(text));
    };
    // The list is a copy that lasts for the whole loop, so records removed on the way do not
    // disturb it.
    for (const UnfinishedSave &save : shelf.list()) {
        const std::string path = displayPath(save.path);
        const std::string copy = displayPath(save.copy);
        if (save.replaced) {
            // Its old bytes are of a file that is no longer there to take them.
            prompts.tell(filledIn(wording(UnfinishedSaveText::Replaced), {path, copy}), title);
            // A record that cannot be removed is only told again at the next start.
            static_cast<void>(shelf.forget(save, true));
            continue;
        }
        const Answer answer =
            prompts.ask(filledIn(wording(UnfinishedSaveText::Question), {path, copy}), title,
                        QuestionButtons::YesNoCancel);
        if (answer == Answer::Cancel)
            continue;
        if (answer == Answer::Yes) {
            if (const IoResult put = shelf.putBack(save); !put.ok)
                prompts.tell(
                    filledIn(wording(UnfinishedSaveText::NotPutBack), {path, put.error, copy}),
                    title);
            // Ends this save whether or not the bytes went back: going on would reach forget()
            // with keepCopy false, which deletes the copy that a failed putBack() still needs.
            continue;
        }
        // The reason is %3 here but %2 in NotPutBack, so the values are listed in each text's own
        // order.
        if (const IoResult forgotten = shelf.forget(save, false); !forgotten.ok)
            prompts.tell(
                filledIn(wording(UnfinishedSaveText::NotRemoved), {path, copy, forgotten.error}),
                title);
    }
}

} // namespace tagwright
