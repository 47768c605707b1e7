// CListPlaces: the learner's place in each of the lists used last, from one run to the next: the next
// row and the rows the last game missed, keyed by the list's absolute path. A file whose size or
// modification time has changed since starts again at row 0, and so does an entry that is damaged.
// Kept in "lists" beside the state file (core/StateFile.h), written the same way, as key=value lines:
// one "list=PATH" opens each entry, the list used last first, and its "size", "modified" (nanoseconds),
// "next" and "missed" (rows from 0, commas between) follow.
//
// Threads: the window's thread only.
#pragma once

#include "words/DealOrder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A word file as it was when its place was kept.
struct ListFile {
    std::string path;  // absolute
    std::uintmax_t nSize = 0;
    std::int64_t nModifiedNs = 0;
    friend bool operator==(const ListFile&, const ListFile&) = default;
};

// The file at that path as it is now; nothing when it cannot be looked at.
std::optional<ListFile> ListFileOf(const std::string& path);

class CListPlaces {
public:
    static constexpr std::size_t kMaxLists = 100;

    // The place kept for the file as it is; a new one when none is, or the file changed since.
    ListPlace Find(const ListFile& file) const;
    // Keeps the place, the list now the one used last; the oldest beyond kMaxLists goes.
    void Put(const ListFile& file, const ListPlace& place);
    std::size_t GetCount() const { return m_entries.size(); }

    // As many entries as fit the state files' bound, the ones used last.
    std::string Format() const;
    static CListPlaces Parse(std::string_view text);

    // "lists" in the state file's folder; empty when there is none.
    static std::filesystem::path PathFromEnvironment();
    // A file missing, unreadable or not ours gives no places; a write failing keeps the old file.
    static CListPlaces Read(const std::filesystem::path& file);
    bool Write(const std::filesystem::path& file) const;

private:
    struct Entry {
        ListFile file;
        ListPlace place;
    };
    std::vector<Entry> m_entries;  // the list used last first
};
