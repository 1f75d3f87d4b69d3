// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/io_result.h"
#include "core/translation.h"

#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

class Prompts;

// A save that wrote a file in place and never finished: the program ended (killed, the power
// gone) while the new bytes went over the old ones, whose copy it had kept beside the file.
struct UnfinishedSave {
    std::string record;    // its record's name in the folder that keeps the records
    std::string path;      // the file, as raw bytes
    std::string copy;      // the copy of the file's old bytes, as raw bytes
    bool replaced = false; // the path names another file now, or none
};

// The unfinished saves of programs that are no longer running.
class UnfinishedSaveShelf {
public:
    UnfinishedSaveShelf() = default;
    UnfinishedSaveShelf(const UnfinishedSaveShelf &) = delete;
    UnfinishedSaveShelf &operator=(const UnfinishedSaveShelf &) = delete;
    virtual ~UnfinishedSaveShelf() = default;

    // Those left with the file not as its copy holds; while this object lives no other
    // program offers them.
    virtual std::vector<UnfinishedSave> list() = 0;
    // Writes the old bytes back over the file, syncs it, then removes the copy and the record.
    virtual IoResult putBack(const UnfinishedSave &save) = 0;
    // Removes the record, and the copy unless it is to be kept.
    virtual IoResult forget(const UnfinishedSave &save, bool keepCopy) = 0;
};

// The texts of the question about an unfinished save, marked for translation where they are
// written; %1 to %3 are filled in.
enum class UnfinishedSaveText { Title, Question, Replaced, NotPutBack, NotRemoved, Count };
std::string_view unfinishedSaveWording(UnfinishedSaveText text);

// Asks about each unfinished save: Yes puts the file's old bytes back, No keeps the file as it
// is and deletes the old bytes, Cancel or closing the box keeps both and asks at the next
// start. A file that another has taken the place of is only told about, its copy kept. Failures
// are told with the system's reason. The texts go through translate before the paths and the
// reason are filled in; the title goes to the prompts as marked, for them to translate.
void offerUnfinishedSaves(UnfinishedSaveShelf &shelf, Prompts &prompts, const Translate &translate);

} // namespace tagwright
