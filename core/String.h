// CString and CStringList: byte strings in the system's multibyte code page, handled byte by byte.
#pragma once

#include "core/List.h"
#include "core/Types.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(const char* pch, int nLength) : m_str(pch, static_cast<std::size_t>(nLength)) {}
    CString(std::string str) : m_str(std::move(str)) {}
    CString(std::string_view str) : m_str(str) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int nIndex) const { return m_str[static_cast<std::size_t>(nIndex)]; }

    // nCount bytes from nFirst, clipped to the string; out-of-range arguments give what remains.
    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    // The byte index of the first occurrence at or after nStart, or -1.
    int Find(const CString& sub, int nStart = 0) const;
    int Find(char ch, int nStart = 0) const;

    // Replaces this string with the formatted text, like the class library (not a factory).
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // Loads a string of the program's string table; an unknown id gives an empty text and FALSE.
    BOOL LoadString(UINT nID);

    CString& operator+=(const CString& other) { m_str += other.m_str; return *this; }
    CString& operator+=(char ch) { m_str += ch; return *this; }
    friend CString operator+(CString lhs, const CString& rhs) { lhs += rhs; return lhs; }

    friend bool operator==(const CString& a, const CString& b) = default;
    friend auto operator<=>(const CString& a, const CString& b) = default;

    operator LPCTSTR() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& GetStdString() const { return m_str; }

private:
    std::string m_str;
};

// The program's string table, filled by the application's resources at start-up.
void AfxRegisterString(UINT nID, const CString& text);

class CStringList : public CList<CString, const CString&> {};
