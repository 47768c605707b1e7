// Fuzzes the whole load of a word file, as the window runs it, against a plain statement of the rules:
// the limits, the refusals, the one decision on the encoding, the rows, quoting, the separator
// (tests/fuzz/PlainRules.h) and the column mapping; and that a refused file leaves the list exactly as
// it was. KVTML has a fuzzer of its own; a flashcard export's header lines are left to the tests.
#include "core/CodePageChoice.h"
#include "core/TextCodec.h"
#include "tests/fuzz/PlainRules.h"
#include "words/CsvFile.h"
#include "words/FlashcardExport.h"
#include "words/KvtmlFile.h"
#include "words/WordList.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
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

// Column 0 to 4 of each row, as the entries should hold them (texts 2, 1, 4, 5, 6).
using Rows = std::vector<std::vector<std::string>>;

// Whether the text is UTF-8: every byte below 80, or the first of a sequence of n > 1 bytes that
// decodes to the shortest form of a scalar value.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        if (byte(0) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : 2;
        if (byte(0) < 0xC0 || byte(0) >= 0xF8 || i + n > text.size())
            return false;
        char32_t code = byte(0) & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            if ((byte(k) & 0xC0) != 0x80)
                return false;
            code = code << 6 | (byte(k) & 0x3F);
        }
        const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < shortest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

// The text the load should see: UTF-16 after its mark; else the bytes when they are UTF-8; else the
// bytes read in the code page chosen for them (tested on its own table). Ended at a Ctrl-Z. None when
// it is not text.
std::optional<std::string> ExpectedText(std::string_view bytes)
{
    std::string text;
    const bool bUtf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (bUtf16)
        text = DecodeUtf16(bytes.substr(2), bytes[0] == '\xFE');
    else
        text = std::string(bytes);
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    text = text.substr(0, text.find('\x1A'));
    if (bUtf16 || IsUtf8(text))
        return text;
    return DecodeCodePage(text, ChooseCodePage(text));
}

// Column 0 to 4 of each row, cut as the plain statement says; none when no row has a field.
Rows ExpectedRows(const std::string& text)
{
    Rows rows;
    bool bAnyField = false;
    for (const plain::Row& row : plain::Cut(text, plain::Separator(text))) {
        bAnyField = bAnyField || !row.fields.empty();
        std::vector<std::string> cells(5);
        for (std::size_t k = 0; k < cells.size() && k < row.fields.size(); ++k)
            cells[k] = row.fields[k];
        rows.push_back(cells);
    }
    return bAnyField ? rows : Rows{};
}

std::size_t CountLines(const std::string& text)
{
    std::size_t n = 0;
    for (char ch : text)
        n += ch == '\n';
    return n + (!text.empty() && text.back() != '\n');
}

Rows ReadRows(CWordList& list)
{
    Rows rows;
    for (int i = 0; i < list.GetCount(); ++i) {
        const CWordEntry* pEntry = list.GetAt(i);
        rows.push_back({pEntry->GetText2().GetStdString(), pEntry->GetText1().GetStdString(),
            pEntry->GetText4().GetStdString(), pEntry->GetText5().GetStdString(), pEntry->GetText6().GetStdString()});
    }
    return rows;
}

// The input as a file that the load can open by name, without touching the disk.
std::string WriteInput(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("twinflip-fuzz-load", 0);
    Require(fd >= 0);
    Require(ftruncate(fd, 0) == 0);
    Require(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    return "/proc/self/fd/" + std::to_string(fd);
}

// Loads through the file layer with the given limits; false when the load refused or failed.
bool Load(CWordList& list, const std::string& strPath, const CWordFileLimits& limits)
{
    CStdioFile file;
    try {
        list.LoadFromFile(file, CString(strPath), 0, limits);
        return true;
    } catch (const CFileException& e) {
        Require(!e.GetErrorMessage().IsEmpty());
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string strPath = WriteInput(data, size);
    if (IsKvtmlFile(strPath, bytes))
        return 0;
    const std::optional<std::string> text = ExpectedText(bytes);

    // As the window does it: an existing path, no dialog, the game's own limits.
    CWordList list;
    list.AddEntry("old-1", "old-2", "", "", "");
    bool bLoaded = true;
    try {
        list.LoadWordList(CString(strPath), 0);
    } catch (const CFileException& e) {
        bLoaded = false;
        Require(e.GetErrorMessage() == CString(strPath + " is not a text file"));
    }
    Require(bLoaded == text.has_value());
    if (!text) {
        Require(ReadRows(list) == (Rows{{"old-2", "old-1", "", "", ""}}));
        return 0;
    }
    if (ReadFlashcardHeader(*text).nLength > 0)
        return 0;
    const Rows expected = ExpectedRows(*text);
    Require(ReadRows(list) == expected);
    // Where the bytes are the text, the table reader cuts them into the same cells.
    const bool bUtf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!bUtf16 && *text == bytes.substr(0, text->size())) {
        CCsvFile reader;
        Require(reader.Open(strPath.c_str(), 0));
        Require(reader.Parse());
        Require(reader.GetMaxRows() == static_cast<int>(expected.size()));
        for (int nRow = 0; nRow < reader.GetMaxRows(); ++nRow) {
            for (int k = 0; k < 5; ++k)
                Require(reader.GetCell(k, nRow).GetStdString() == expected[nRow][k]);
        }
    }

    // Each limit met exactly loads; one less refuses and keeps what the list held.
    const std::size_t nLines = CountLines(*text);
    CWordList limited;
    Require(Load(limited, strPath, CWordFileLimits{size, nLines}));
    Require(ReadRows(limited) == expected);
    limited.AddEntry("extra", "", "", "", "");
    const Rows before = ReadRows(limited);
    if (size > 0)
        Require(!Load(limited, strPath, CWordFileLimits{size - 1, nLines}));
    if (nLines > 0)
        Require(!Load(limited, strPath, CWordFileLimits{size, nLines - 1}));
    Require(ReadRows(limited) == before);
    return 0;
}
