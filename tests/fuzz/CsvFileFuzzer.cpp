// Fuzzes SplitLine and CCsvFile::Parse against a plain statement of the word file's rules
// (tests/fuzz/PlainRules.h): rows, quoting and the choice of separator.
#include "words/CsvFile.h"

#include "tests/fuzz/PlainRules.h"
#include "words/FlashcardExport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void Require(bool bHolds)
{
    if (!bHolds)
        std::abort();
}

// Lines as a text-mode read gives them: LF ends a line, a CR before it goes too, Ctrl-Z ends the text.
std::vector<std::string> ExpectedLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char ch : text) {
        if (ch == '\x1A')
            break;
        if (ch == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += ch;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// The input as a file that the reader can open by name, without touching the disk.
std::string WriteInput(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("twinflip-fuzz-csv", 0);
    Require(fd >= 0);
    Require(ftruncate(fd, 0) == 0);
    Require(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = ExpectedLines(bytes);
    // The reader takes the whole text up to a Ctrl-Z, its rows as plain::Cut states them.
    const std::string text(bytes.substr(0, bytes.find('\x1A')));
    const char separator = plain::Separator(text);
    for (const std::string& line : lines) {
        CStringList fields;
        SplitLine(CString(line), CString(std::string(1, separator)), &fields);
        std::vector<std::string> got;
        for (POSITION pos = fields.GetHeadPosition(); pos;)
            got.push_back(fields.GetNext(pos).GetStdString());
        const std::vector<plain::Row> row = plain::Cut(line, separator);
        Require(got == (row.empty() ? std::vector<std::string>{} : row[0].fields));
    }

    CCsvFile reader;
    Require(reader.Open(WriteInput(data, size).c_str(), 0));
    Require(reader.Parse());
    // A flashcard export's header lines are settings, which this statement leaves out.
    if (ReadFlashcardHeader(text).nLength > 0)
        return 0;
    const std::vector<plain::Row> rows = plain::Cut(text, separator);
    std::size_t nColumns = 0;
    for (const plain::Row& row : rows)
        nColumns = std::max(nColumns, row.fields.size());
    const int nRows = static_cast<int>(rows.size());
    Require(reader.GetColumnCount() == static_cast<int>(nColumns));
    Require(reader.GetMaxRows() == (nColumns > 0 ? nRows : 0));
    for (int nRow = 0; nRow < nRows; ++nRow) {
        const std::vector<std::string>& fields = rows[static_cast<std::size_t>(nRow)].fields;
        for (std::size_t k = 0; k < fields.size(); ++k)
            Require(reader.GetCell(static_cast<int>(k), nRow).GetStdString() == fields[k]);
        if (fields.size() < nColumns)
            Require(reader.GetCell(static_cast<int>(fields.size()), nRow).IsEmpty());
    }
    // The next free column is made on demand, as long as the file, when there are rows.
    Require(reader.GetCell(static_cast<int>(nColumns), 0).IsEmpty());
    Require(reader.GetColumnCount() == static_cast<int>(nColumns) + (nRows > 0 ? 1 : 0));
    Require(reader.GetColumnLength(static_cast<int>(nColumns)) == (nRows > 0 ? nRows : 0));
    return 0;
}
