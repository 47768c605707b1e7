// The places kept per list: found by path and file, moved to the front when used, and the lists file
// both ways.
#include "words/ListPlaces.h"

#include "core/StateFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {
constexpr std::string_view kComment =
    "# Where Twinflip's deal of every row in turn goes on in each word list, the one used last first.\n";
constexpr std::string_view kListKey = "list";

// The whole text as a decimal number, at least nMin.
bool NumberOf(std::string_view text, long long nMin, long long* pnValue)
{
    // Demands the whole text, so "12a" fails although from_chars stores 12 first: *pnValue counts
    // only when the result is true.
    const auto [pEnd, error] = std::from_chars(text.data(), text.data() + text.size(), *pnValue);
    return error == std::errc() && pEnd == text.data() + text.size() && !text.empty() && *pnValue >= nMin;
}

// An empty text is a valid list of no rows. "4,7" gives rows 4 and 7; an empty number before a
// comma, a negative one or a sixth row makes the whole text invalid.
std::optional<std::vector<int>> RowsOf(std::string_view text)
{
    std::vector<int> rows;
    while (!text.empty()) {
        const std::size_t nComma = text.find(',');
        long long nRow = 0;
        if (!NumberOf(text.substr(0, nComma), 0, &nRow) || nRow > INT32_MAX || rows.size() >= CDealOrder::kPairs)
            return std::nullopt;
        rows.push_back(static_cast<int>(nRow));
        text = nComma == std::string_view::npos ? std::string_view() : text.substr(nComma + 1);
    }
    return rows;
}

std::string RowsText(const std::vector<int>& rows)
{
    std::string text;
    for (int nRow : rows) {
        if (!text.empty())
            text += ',';
        text += std::to_string(nRow);
    }
    return text;
}
} // namespace

// Makes the path absolute and drops its . and .. parts by text alone, so that a list opened from
// different folders is found under one path; symbolic links in it are not resolved. Size and time
// come along so that a changed file can be told from the one kept.
std::optional<ListFile> ListFileOf(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    struct stat info {};
    if (error || ::stat(absolute.c_str(), &info) != 0)
        return std::nullopt;
    return ListFile{absolute.string(), static_cast<std::uintmax_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

ListPlace CListPlaces::Find(const ListFile& file) const
{
    for (const Entry& entry : m_entries) {
        // A path is kept once, so the first match decides. A file that has changed since starts
        // over at row 0 with nothing missed, for its old row numbers may no longer mean the same
        // rows.
        if (entry.file.path == file.path)
            return entry.file == file ? entry.place : ListPlace{};
    }
    return ListPlace{};
}

void CListPlaces::Put(const ListFile& file, const ListPlace& place)
{
    // Removed first, so that the path stays unique; then the entry goes to the front, and the
    // resize drops the lists unused for longest.
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.file.path == file.path; });
    m_entries.insert(m_entries.begin(), Entry{file, place});
    if (m_entries.size() > kMaxLists)
        m_entries.resize(kMaxLists);
}

std::string CListPlaces::Format() const
{
    std::string text(kComment);
    for (const Entry& entry : m_entries) {
        // The list line must come first, since Parse opens an entry at it. The path is the one
        // free text here and goes through SetStateValue; the rest is only numbers and commas.
        std::string lines = SetStateValue("", kListKey, entry.file.path);
        lines += "size=" + std::to_string(entry.file.nSize) + "\n";
        lines += "modified=" + std::to_string(entry.file.nModifiedNs) + "\n";
        lines += "next=" + std::to_string(entry.place.nNextRow) + "\n";
        lines += "missed=" + RowsText(entry.place.missedRows) + "\n";
        // The oldest go first: a reader takes no more than this.
        if (text.size() + lines.size() > kMaxStateTextBytes)
            break;
        text += lines;
    }
    return text;
}

CListPlaces CListPlaces::Parse(std::string_view text)
{
    CListPlaces places;
    std::optional<Entry> entry;
    bool bDamaged = false;
    // One bit for each field seen: size 1, modified 2, next 4, missed 8, together 0xF.
    unsigned nFieldsSeen = 0;
    const auto finish = [&] {
        // Each field exactly once, or the list starts again; a path given twice counts where it
        // came first, the use that came later.
        if (entry && !bDamaged && nFieldsSeen == 0xF && places.m_entries.size() < kMaxLists &&
            std::none_of(places.m_entries.begin(), places.m_entries.end(),
                [&](const Entry& kept) { return kept.file.path == entry->file.path; }))
            places.m_entries.push_back(*entry);
        entry.reset();
    };
    ForEachStateValue(text, [&](std::string_view key, const std::optional<std::string>& value) {
        if (key == kListKey) {
            // The next list line is what ends an entry, so the last one needs the finish after the
            // loop.
            finish();
            entry = Entry{};
            bDamaged = !value || !value->starts_with('/');
            nFieldsSeen = 0;
            if (value)
                entry->file.path = *value;
            return;
        }
        if (!entry)
            return;
        const std::string_view valueText = value ? std::string_view(*value) : std::string_view();
        long long nNumber = 0;
        const std::optional<std::vector<int>> rows = value ? RowsOf(*value) : std::nullopt;
        bool bValid = true;
        unsigned nField = 0;
        if (key == "size") {
            nField = 1;
            bValid = value && NumberOf(valueText, 0, &nNumber);
            entry->file.nSize = static_cast<std::uintmax_t>(nNumber);
        } else if (key == "modified") {
            nField = 2;
            // Negative times are valid: a file may be dated before 1970.
            bValid = value && NumberOf(valueText, INT64_MIN, &nNumber);
            entry->file.nModifiedNs = nNumber;
        } else if (key == "next") {
            nField = 4;
            // Bounded so that the cast to int keeps the value. It may still lie past the list's
            // end; CDealOrder::Plan then begins at row 0.
            bValid = value && NumberOf(valueText, 0, &nNumber) && nNumber <= INT32_MAX;
            entry->place.nNextRow = static_cast<int>(nNumber);
        } else if (key == "missed") {
            nField = 8;
            bValid = rows.has_value();
            entry->place.missedRows = rows.value_or(std::vector<int>());
        } else {
            // A later version's key is no concern of ours; a damaged line is.
            bValid = !key.empty();
        }
        // A second size line finds bit 1 set and spoils the entry. An unknown key has nField 0, so
        // it neither repeats nor fills a field. A value stored above despite a fault is dropped
        // with its entry by finish.
        bDamaged = bDamaged || !bValid || (nFieldsSeen & nField) != 0;
        nFieldsSeen |= nField;
    });
    finish();
    return places;
}

std::filesystem::path CListPlaces::PathFromEnvironment()
{
    const std::filesystem::path state = StateFilePathFromEnvironment();
    return state.empty() ? state : state.parent_path() / "lists";
}

CListPlaces CListPlaces::Read(const std::filesystem::path& file)
{
    const std::optional<std::string> text = ReadStateText(file);
    // No readable text gives no places, so each list starts at row 0.
    return text ? Parse(*text) : CListPlaces();
}

bool CListPlaces::Write(const std::filesystem::path& file) const
{
    return WriteStateText(file, Format());
}
