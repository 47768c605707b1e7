// CString's shared buffers, its byte-wise operations and the program's string table.
#include "core/String.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

// Aligned beyond a pointer's lowest bit, which CSharedTextRef uses.
struct alignas(8) CSharedText::Data {
    std::atomic<std::size_t> nHolders{1};
    std::string text;
};

CSharedText::CSharedText(std::string text) : m_pData(new Data{{1}, std::move(text)}) {}

CSharedText::CSharedText(const CSharedText& other) noexcept : m_pData(other.m_pData)
{
    // A new holder needs no ordering: it is made from one that already holds the buffer.
    if (m_pData)
        m_pData->nHolders.fetch_add(1, std::memory_order_relaxed);
}

CSharedText::~CSharedText()
{
    // What this holder read of the buffer comes before the last holder frees or changes it.
    if (m_pData && m_pData->nHolders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_pData;
}

const std::string& CSharedText::Get() const
{
    static const std::string kEmpty;
    return m_pData ? m_pData->text : kEmpty;
}

std::string* CSharedText::GetIfAlone()
{
    if (!m_pData || m_pData->nHolders.load(std::memory_order_acquire) != 1)
        return nullptr;
    return &m_pData->text;
}

CSharedTextRef CSharedTextRef::Holding(CSharedText text)
{
    CSharedTextRef ref;
    if (text.m_pData)
        ref.m_nBits = reinterpret_cast<std::uintptr_t>(std::exchange(text.m_pData, nullptr)) | kHolding;
    return ref;
}

void CSharedTextRef::AddHolder() const noexcept
{
    // As a CSharedText's copy: made from a holder, so no ordering is needed.
    GetData()->nHolders.fetch_add(1, std::memory_order_relaxed);
}

void CSharedTextRef::DropHolder() noexcept
{
    // Released as a CSharedText is, with the same ordering.
    CSharedText holder;
    holder.m_pData = GetData();
}

CSharedText::Data* CSharedTextRef::GetData() const
{
    return reinterpret_cast<CSharedText::Data*>(m_nBits & ~kHolding);
}

std::string_view CSharedTextRef::Get() const
{
    const CSharedText::Data* pData = GetData();
    return pData ? std::string_view(pData->text) : std::string_view();
}

CSharedText CSharedTextRef::Share() const
{
    CSharedText holder;
    if (CSharedText::Data* pData = GetData()) {
        // Seen or held, the text has a holder while this lives: as a copy, no ordering is needed.
        pData->nHolders.fetch_add(1, std::memory_order_relaxed);
        holder.m_pData = pData;
    }
    return holder;
}

CString::CString(std::string str)
{
    if (str.empty())
        return;
    m_text = CSharedText(std::move(str));
    m_psz = m_text.Get().c_str();
    m_nLength = m_text.Get().size();
}

namespace {
// A zero byte after the part, inside the buffer or as its end, lets a string share it as a C string.
bool IsZeroEndedPartOf(const std::string& buffer, std::string_view part)
{
    const char* pBegin = buffer.data();
    const bool bInside = !part.empty() && part.data() >= pBegin && part.data() + part.size() <= pBegin + buffer.size();
    return bInside && part.data()[part.size()] == '\0';
}
} // namespace

CString::CString(const CSharedText& text, std::string_view part)
    : CString(IsZeroEndedPartOf(text.Get(), part) ? CSharedText(text) : CSharedText(), part)
{
}

CString::CString(CSharedText&& text, std::string_view part)
{
    if (!IsZeroEndedPartOf(text.Get(), part)) {
        *this = CString(part);
        return;
    }
    m_text = std::move(text);
    m_psz = part.data();
    m_nLength = part.size();
}

CString& CString::Append(std::string_view more)
{
    if (more.empty())
        return *this;
    std::string* pAlone = m_text.GetIfAlone();
    if (pAlone && m_psz == pAlone->c_str() && m_nLength == pAlone->size()) {
        pAlone->append(more);
    } else {
        std::string joined;
        joined.reserve(m_nLength + more.size());
        joined.append(GetView()).append(more);
        m_text = CSharedText(std::move(joined));
        pAlone = m_text.GetIfAlone();
    }
    m_psz = pAlone->c_str();
    m_nLength = pAlone->size();
    return *this;
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount <= 0 || nFirst >= GetLength())
        return CString();
    return CString(m_text, GetView().substr(static_cast<std::size_t>(nFirst), static_cast<std::size_t>(nCount)));
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

int CString::Find(const CString& sub, int nStart) const
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    std::size_t pos = GetView().find(sub.GetView(), static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    std::size_t pos = GetView().find(ch, static_cast<std::size_t>(nStart));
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
    *this = CString(std::move(result));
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
