// CString's byte-wise operations and the program's string table.
#include "core/String.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount <= 0 || nFirst >= GetLength())
        return CString();
    return CString(m_str.substr(static_cast<std::size_t>(nFirst), static_cast<std::size_t>(nCount)));
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

int CString::Find(const CString& sub, int nStart) const
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    std::size_t pos = m_str.find(sub.m_str, static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    std::size_t pos = m_str.find(ch, static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    va_copy(copy, args);
    int nLength = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string result(nLength > 0 ? static_cast<std::size_t>(nLength) : 0U, '\0');
    if (nLength > 0)
        std::vsnprintf(result.data(), result.size() + 1, pszFormat, args);
    va_end(args);
    m_str = std::move(result);
}

namespace {
struct StringTable {
    std::mutex mutex;
    std::map<UINT, CString> strings;
};

StringTable& GetStringTable()
{
    static StringTable table;
    return table;
}
} // namespace

void AfxRegisterString(UINT nID, const CString& text)
{
    StringTable& table = GetStringTable();
    std::lock_guard lock(table.mutex);
    table.strings[nID] = text;
}

BOOL CString::LoadString(UINT nID)
{
    StringTable& table = GetStringTable();
    std::lock_guard lock(table.mutex);
    auto it = table.strings.find(nID);
    if (it == table.strings.end()) {
        Empty();
        return FALSE;
    }
    *this = it->second;
    return TRUE;
}
