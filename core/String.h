// CString and CStringList: byte strings in the system's multibyte code page, handled byte by byte.
#pragma once

#include "core/List.h"
#include "core/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// A text buffer that strings and word entries share, freed by the last of them. Its count is its
// own so that a holder is one pointer: a million word entries hold one each. Copies are made on
// either thread (cards are copied under the card-table lock and drawn without it), so the count is
// atomic and the buffer is changed only by a holder that sees itself the only one.
class CSharedText {
public:
    CSharedText() = default;
    explicit CSharedText(std::string text);
    CSharedText(const CSharedText& other) noexcept;
    CSharedText(CSharedText&& other) noexcept : m_pData(std::exchange(other.m_pData, nullptr)) {}
    CSharedText& operator=(CSharedText other) noexcept
    {
        std::swap(m_pData, other.m_pData);
        return *this;
    }
    ~CSharedText();

    // Empty when there is no buffer.
    const std::string& Get() const;
    // The buffer to change in place, or null while another holder shares it.
    std::string* GetIfAlone();

private:
    friend class CSharedTextRef;
    struct Data;
    Data* m_pData = nullptr;
};

// One pointer to a shared text that either holds it, counted as a CSharedText is, or only sees it,
// with no count, while a holder elsewhere keeps it: a word list holds its loaded text once and its
// million entries see it, so that a load makes no count per entry and a teardown drops none.
class CSharedTextRef {
public:
    CSharedTextRef() = default;
    static CSharedTextRef Holding(CSharedText text);
    // Valid only while some holder of text lives. Inline: a load makes a million of them.
    static CSharedTextRef Seeing(const CSharedText& text)
    {
        CSharedTextRef ref;
        ref.m_nBits = reinterpret_cast<std::uintptr_t>(text.m_pData);
        return ref;
    }
    CSharedTextRef(const CSharedTextRef& other) noexcept : m_nBits(other.m_nBits)
    {
        if (m_nBits & kHolding)
            AddHolder();
    }
    CSharedTextRef(CSharedTextRef&& other) noexcept : m_nBits(std::exchange(other.m_nBits, 0)) {}
    CSharedTextRef& operator=(CSharedTextRef other) noexcept
    {
        std::swap(m_nBits, other.m_nBits);
        return *this;
    }
    // Inline, so that a million seeing entries go without a call each.
    ~CSharedTextRef()
    {
        if (m_nBits & kHolding)
            DropHolder();
    }

    // Empty when there is no text; always followed by a zero byte.
    std::string_view Get() const;
    // A holder of the text, which a string given out keeps after this one has gone.
    CSharedText Share() const;

private:
    static constexpr std::uintptr_t kHolding = 1;
    CSharedText::Data* GetData() const;
    void AddHolder() const noexcept;
    void DropHolder() noexcept;

    // The text's address, its lowest bit set when this holds it.
    std::uintptr_t m_nBits = 0;
};

// Copies share one buffer until one of them is changed; a string may be a part of a shared buffer
// that a zero byte ends, such as a cell of a loaded word file.
class CString {
public:
    CString() = default;
    CString(const char* psz) : CString(std::string_view(psz ? psz : "")) {}
    CString(const char* pch, int nLength) : CString(std::string_view(pch, static_cast<std::size_t>(nLength))) {}
    CString(std::string str);
    CString(std::string_view str) : CString(std::string(str)) {}
    // The part of the text's buffer, shared when a zero byte follows it there, else copied.
    CString(const CSharedText& text, std::string_view part);
    CString(CSharedText&& text, std::string_view part);
    CString(const CString& other) = default;
    CString(CString&& other) noexcept
        : m_text(std::move(other.m_text)), m_psz(std::exchange(other.m_psz, "")), m_nLength(std::exchange(other.m_nLength, 0))
    {
    }
    CString& operator=(const CString& other)
    {
        CString copy(other);
        Swap(copy);
        return *this;
    }
    CString& operator=(CString&& other) noexcept
    {
        CString moved(std::move(other));
        Swap(moved);
        return *this;
    }

    int GetLength() const { return static_cast<int>(m_nLength); }
    BOOL IsEmpty() const { return m_nLength == 0; }
    void Empty() { *this = CString(); }
    char GetAt(int nIndex) const { return m_psz[nIndex]; }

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

    CString& operator+=(const CString& other) { return Append(other.GetView()); }
    CString& operator+=(char ch) { return Append(std::string_view(&ch, 1)); }
    friend CString operator+(CString lhs, const CString& rhs) { lhs += rhs; return lhs; }

    friend bool operator==(const CString& a, const CString& b) { return a.GetView() == b.GetView(); }
    friend auto operator<=>(const CString& a, const CString& b) { return a.GetView() <=> b.GetView(); }

    operator LPCTSTR() const { return m_psz; }
    const char* GetString() const { return m_psz; }
    std::string_view GetView() const { return std::string_view(m_psz, m_nLength); }
    std::string GetStdString() const { return std::string(GetView()); }

private:
    CString& Append(std::string_view more);
    void Swap(CString& other) noexcept
    {
        std::swap(m_text, other.m_text);
        std::swap(m_psz, other.m_psz);
        std::swap(m_nLength, other.m_nLength);
    }

    CSharedText m_text;
    // Always followed by a zero byte, so that the text is a C string too.
    const char* m_psz = "";
    std::size_t m_nLength = 0;
};

// The program's string table, filled by the application's resources at start-up.
void AfxRegisterString(UINT nID, const CString& text);

class CStringList : public CList<CString, const CString&> {};
