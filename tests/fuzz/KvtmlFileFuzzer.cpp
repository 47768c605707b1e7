// Fuzzes the KVTML reader: any bytes either give rows, each row's cells ended by a zero byte and the
// row by a Ctrl-Z and nothing else after the last row, no more rows than allowed, or a refusal that
// names the file; nothing else comes out of it.
#include "words/KvtmlFile.h"

#include "core/File.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool bHolds)
{
    if (!bHolds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CString strName("fuzz.kvtml");
    constexpr std::size_t kMaxRows = 8;
    CRowText rows;
    try {
        ReadKvtml(bytes, strName, kMaxRows, rows);
    } catch (const CFileException& e) {
        Require(e.GetErrorMessage().GetView().starts_with("fuzz.kvtml "));
        return 0;
    }
    const std::string& text = rows.m_text;
    Require(rows.m_nRows <= kMaxRows);
    Require(static_cast<std::size_t>(std::count(text.begin(), text.end(), CRowText::kRowEnd)) == rows.m_nRows);
    Require(text.empty() || text.back() == CRowText::kRowEnd);
    // Each row's last byte before its end is a cell's end, or the row is empty.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == CRowText::kRowEnd && i > 0 && text[i - 1] != CRowText::kRowEnd)
            Require(text[i - 1] == CRowText::kCellEnd);
    }
    return 0;
}
