// Reading KVTML 2 entries as rows, element by element through core/XmlReader.h.
#include "words/KvtmlFile.h"

#include "core/File.h"
#include "core/Translate.h"
#include "core/XmlReader.h"
#include "words/WordFileText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

// More languages than a vocabulary file has; the game reads five columns.
constexpr int kMaxColumns = 32;

std::string_view Attribute(const CXmlHandler::Attributes& attributes, std::string_view name)
{
    for (const auto& [attributeName, value] : attributes) {
        if (attributeName == name)
            return value;
    }
    return {};
}

// Follows the document with m_path, the names of the open elements. A translation's start picks
// the column, its text fills m_strText, the text's end stores that in m_cells, and the entry's end
// hands the cells to m_rows as one row.
class CKvtmlRows : public CXmlHandler {
public:
    CKvtmlRows(const CString& strFileName, std::size_t nMaxRows, CRowText& rows)
        : m_strFileName(strFileName), m_nMaxRows(nMaxRows), m_rows(rows)
    {
    }

    bool OnStartElement(std::string_view name, const Attributes& attributes) override
    {
        // Pushed before the checks here and popped after those of OnEndElement, so that in both
        // the last name in m_path is the element at hand.
        m_path.emplace_back(name);
        if (m_path.size() == 1)
            return CheckRoot(name, attributes);
        if (IsAt({"kvtml", "entries", "entry", "translation"})) {
            int nId = -1;
            const std::string_view id = Attribute(attributes, "id");
            const auto [pEnd, error] = std::from_chars(id.data(), id.data() + id.size(), nId);
            // The id is used as an index into m_cells, so the limit also bounds how far that
            // grows. An id such as "32", "-1" or "2x" gives -1, and the translation's text is
            // passed over.
            m_nTranslation = error == std::errc() && pEnd == id.data() + id.size() && nId >= 0 && nId < kMaxColumns ? nId : -1;
        } else if (m_nTranslation >= 0 && IsAt({"kvtml", "entries", "entry", "translation", "text"})) {
            m_bInText = true;
            m_strText.clear();
        }
        return true;
    }

    bool OnEndElement(std::string_view) override
    {
        // An element nested in the text closes at depth 6 or more and must not end the cell: what
        // it holds belongs to the cell too.
        if (m_bInText && m_path.size() == 5) {
            const auto nColumn = static_cast<std::size_t>(m_nTranslation);
            // Grows and never shrinks, since translations may come in any order. An entry with
            // only id 2 gets two empty cells before it; a repeated id keeps the later text.
            m_cells.resize(std::max(m_cells.size(), nColumn + 1));
            m_cells[nColumn] = m_strText;
            m_bInText = false;
        } else if (IsAt({"kvtml", "entries", "entry", "translation"})) {
            m_nTranslation = -1;
        } else if (IsAt({"kvtml", "entries", "entry"})) {
            EndEntry();
        }
        m_path.pop_back();
        return true;
    }

    // Appends, so text that arrives in several pieces joins into one cell.
    bool OnText(std::string_view text) override
    {
        if (m_bInText) {
            // XML has neither byte, and the rows give both a meaning of their own.
            for (char ch : text) {
                if (ch != CRowText::kCellEnd && ch != CRowText::kRowEnd)
                    m_strText += ch;
            }
        }
        return true;
    }

    std::size_t m_nEntries = 0;
    // Why a well-formed document is no KVTML 2 file; empty when it is one.
    CString m_strNotKvtml;

private:
    bool IsAt(std::initializer_list<std::string_view> path) const
    {
        return std::equal(m_path.begin(), m_path.end(), path.begin(), path.end());
    }

    bool CheckRoot(std::string_view name, const Attributes& attributes)
    {
        const std::string_view version = Attribute(attributes, "version");
        const LPCTSTR pszFile = m_strFileName.GetString();
        if (name != "kvtml") {
            m_strNotKvtml.Format(AfxTranslate("%s is not a KVTML file: its outermost element is <%s>"), pszFile,
                std::string(name).c_str());
        } else if (version.empty()) {
            m_strNotKvtml.Format(AfxTranslate("%s is KVTML without a version; the game reads version 2"), pszFile);
        } else if (!version.starts_with("2")) {
            m_strNotKvtml.Format(AfxTranslate("%s is KVTML version %s; the game reads version 2"), pszFile,
                std::string(version).c_str());
        }
        return m_strNotKvtml.IsEmpty();
    }

    // Counted on past the limit, so that a refusal can say how many there are.
    void EndEntry()
    {
        // Entry number nMaxRows is still added, the next is only counted. The cells are cleared
        // either way, or the next entry would inherit columns it lacks.
        if (++m_nEntries <= m_nMaxRows) {
            for (const std::string& strCell : m_cells)
                m_rows.AddCell(strCell);
            m_rows.EndRow();
        }
        m_cells.clear();
    }

    CString m_strFileName;
    std::size_t m_nMaxRows;
    CRowText& m_rows;
    std::vector<std::string> m_path;
    std::vector<std::string> m_cells;
    // -1 outside a translation and in one whose id is unusable.
    int m_nTranslation = -1;
    bool m_bInText = false;
    std::string m_strText;
};

} // namespace

// The extension alone decides when it fits; otherwise the first bytes do. Any XML declaration
// counts, so another kind of XML reaches CheckRoot, which names its outermost element in the
// refusal.
bool IsKvtmlFile(std::string_view strFileName, std::string_view bytes)
{
    const std::string_view kExtension = ".kvtml";
    if (strFileName.size() >= kExtension.size()) {
        const std::string_view tail = strFileName.substr(strFileName.size() - kExtension.size());
        if (std::equal(tail.begin(), tail.end(), kExtension.begin(),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return true;
    }
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::size_t nStart = bytes.find_first_not_of(" \t\r\n");
    return nStart != std::string_view::npos && (bytes.substr(nStart).starts_with("<?xml") || bytes.substr(nStart).starts_with("<kvtml"));
}

// Rows are added while the document is read, so when this throws, rows may already hold entries
// and the caller must not use them as a list.
void ReadKvtml(std::string_view bytes, const CString& strFileName, std::size_t nMaxRows, CRowText& rows)
{
    CKvtmlRows entries(strFileName, nMaxRows, rows);
    const std::optional<CXmlFault> fault = ReadXml(bytes, entries);
    // Comes before the fault, so that a file of the wrong kind is reported as that even when
    // ReadXml returns a fault as well.
    if (!entries.m_strNotKvtml.IsEmpty())
        throw CFileException(EINVAL, strFileName, entries.m_strNotKvtml);
    if (fault) {
        CString strWhy;
        strWhy.Format(AfxTranslate("%s cannot be read: line %d: %s"), strFileName.GetString(), fault->nLine,
            fault->strMessage.c_str());
        throw CFileException(EINVAL, strFileName, strWhy);
    }
    if (entries.m_nEntries > nMaxRows)
        throw TooManyRows(strFileName, entries.m_nEntries, nMaxRows);
}
