// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/unfinished_save_offer.h"

#include <cstdint>
#include <map>
#include <string>

namespace tagwright {

// The record of a file being written in place, in the folder of recovery files
// ("save-<random>.unfinished"): the file's path, the path of the copy of its old bytes, their
// size and which file it is (device and inode). It is on the disk before the first new byte
// goes over an old one and goes only after the copy has, so a record left whose copy is still
// there is of a save that never finished. Its program holds an flock on it while it lives.
class UnfinishedSaveRecord {
public:
    UnfinishedSaveRecord() = default;
    UnfinishedSaveRecord(const UnfinishedSaveRecord &) = delete;
    UnfinishedSaveRecord &operator=(const UnfinishedSaveRecord &) = delete;
    ~UnfinishedSaveRecord(); // lets go of it, leaving it on the disk

    // Writes and syncs the record of the file open as `file`, in folder (which must exist);
    // false, leaving nothing, when it cannot.
    bool make(const std::string &folder, const std::string &path, const std::string &copy,
              std::uint64_t oldSize, int file);
    // Removes it from the disk.
    void remove();

private:
    std::string m_path;
    int m_fd = -1;
};

// The unfinished saves recorded in a folder by programs no longer running. Listing takes the
// records' locks, held until this object goes. A record of a save that did finish, one cut
// short while it was written (before its file was touched), and one whose file is as its copy
// is, go at once, without a word.
class UnfinishedSaves final : public UnfinishedSaveShelf {
public:
    explicit UnfinishedSaves(std::string folder);
    ~UnfinishedSaves() override;

    std::vector<UnfinishedSave> list() override;
    IoResult putBack(const UnfinishedSave &save) override;
    IoResult forget(const UnfinishedSave &save, bool keepCopy) override;

private:
    struct Held {
        int lock = -1;
        std::uint64_t oldSize = 0;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };
    void drop(const std::string &record);

    std::string m_folder;
    std::map<std::string, Held> m_held; // by record name
};

} // namespace tagwright
