// Read-only text files over POSIX descriptors, read in large blocks and split into lines here.
#include "core/File.h"
#include "core/Translate.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
constexpr char kCtrlZ = '\x1A';

}  // namespace

CFileException::CFileException(int cause, CString strFileName)
    : m_cause(cause), m_strFileName(std::move(strFileName))
{
}

CFileException::CFileException(int cause, CString strFileName, CString strDescription)
    : m_cause(cause), m_strFileName(std::move(strFileName)), m_strDescription(std::move(strDescription))
{
}

CString CFileException::GetErrorMessage() const
{
    if (!m_strDescription.IsEmpty())
        return m_strDescription;
    CString text = m_strFileName;
    if (!text.IsEmpty())
        text += ": ";
    text += std::strerror(m_cause);
    return text;
}

const char* CFileException::what() const noexcept
{
    try {
        m_strWhat = GetErrorMessage().GetStdString();
    } catch (...) {
        return "file error";
    }
    return m_strWhat.c_str();
}

CStdioFile::~CStdioFile()
{
    // Not the virtual Close: a subclass is already gone here.
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT /*nOpenFlags*/, CFileException* pError)
{
    Close();
    CString strFileName(lpszFileName);
    auto fail = [&](int nCause) {
        if (pError) {
            pError->m_cause = nCause;
            pError->m_strFileName = strFileName;
            pError->m_strDescription.Empty();
            if (nCause == EINVAL)
                pError->m_strDescription.Format(AfxTranslate("%s is not a regular file"), strFileName.GetString());
        }
        return FALSE;
    };
    // 0 for a regular file, else why it is refused.
    auto kindCause = [](const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : EINVAL; };
    if (strFileName.IsEmpty())
        return fail(ENOENT);
    // Looked at before it is opened: opening a device can have effects of its own (a tape rewinds).
    struct stat st {};
    if (::stat(strFileName, &st) != 0)
        return fail(errno);
    if (const int cause = kindCause(st))
        return fail(cause);
    // Non-blocking, so that a pipe put in the file's place meanwhile fails below instead of hanging.
    int fd = ::open(strFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(errno);
    if (const int cause = ::fstat(fd, &st) != 0 ? errno : kindCause(st)) {
        ::close(fd);
        return fail(cause);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_strFileName = strFileName;
    m_buffer.resize(kBufferSize);
    m_nPos = m_nEnd = 0;
    m_bEnded = false;
    return TRUE;
}

ssize_t CStdioFile::ReadRaw(void* pBuffer, std::size_t nCount)
{
    ssize_t n;
    do {
        n = ::read(m_fd, pBuffer, nCount);
    } while (n < 0 && errno == EINTR);
    return n;
}

bool CStdioFile::FillBuffer()
{
    ssize_t n = ReadRaw(m_buffer.data(), m_buffer.size());
    if (n < 0)
        throw CFileException(errno, m_strFileName);
    m_nPos = 0;
    m_nEnd = static_cast<std::size_t>(n);
    if (n == 0)
        m_bEnded = true;
    return n > 0;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    if (m_fd < 0 || m_bEnded)
        return FALSE;
    std::string line;
    bool bAny = false;
    for (;;) {
        if (m_nPos == m_nEnd && !FillBuffer())
            break;
        const char* pStart = m_buffer.data() + m_nPos;
        std::size_t nAvail = m_nEnd - m_nPos;
        const void* pLf = std::memchr(pStart, '\n', nAvail);
        std::size_t nSpan = pLf ? static_cast<std::size_t>(static_cast<const char*>(pLf) - pStart) : nAvail;
        if (const void* pZ = std::memchr(pStart, kCtrlZ, nSpan)) {
            line.append(pStart, static_cast<std::size_t>(static_cast<const char*>(pZ) - pStart));
            m_bEnded = true;
            bAny = bAny || !line.empty();
            break;
        }
        line.append(pStart, nSpan);
        bAny = true;
        if (pLf) {
            m_nPos += nSpan + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            rString = CString(std::move(line));
            return TRUE;
        }
        m_nPos = m_nEnd;
    }
    if (!bAny)
        return FALSE;
    rString = CString(std::move(line));
    return TRUE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (m_fd < 0)
        throw CFileException(EBADF, m_strFileName);
    char* pOut = static_cast<char*>(lpBuf);
    // What ReadString buffered comes first.
    std::size_t nDone = std::min<std::size_t>(nCount, m_nEnd - m_nPos);
    if (nDone > 0) {
        std::memcpy(pOut, m_buffer.data() + m_nPos, nDone);
        m_nPos += nDone;
    }
    while (nDone < nCount) {
        const ssize_t n = ReadRaw(pOut + nDone, nCount - nDone);
        if (n < 0)
            throw CFileException(errno, m_strFileName);
        if (n == 0)
            break;
        nDone += static_cast<std::size_t>(n);
    }
    return static_cast<UINT>(nDone);
}

ULONGLONG CStdioFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        throw CFileException(m_fd < 0 ? EBADF : errno, m_strFileName);
    return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_fd < 0)
        throw CFileException(EBADF, m_strFileName);
    int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    // The descriptor is ahead of the caller by what is still buffered.
    if (whence == SEEK_CUR)
        lOff -= static_cast<LONGLONG>(m_nEnd - m_nPos);
    off_t pos = ::lseek(m_fd, static_cast<off_t>(lOff), whence);
    if (pos < 0)
        throw CFileException(errno, m_strFileName);
    m_nPos = m_nEnd = 0;
    m_bEnded = false;
    return static_cast<ULONGLONG>(pos);
}

void CStdioFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_nPos = m_nEnd = 0;
    m_bEnded = false;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
}

void PrefaultForWriting(void* pMemory, std::size_t nBytes)
{
#ifdef MADV_POPULATE_WRITE
    // Only pages that lie wholly inside, so that no neighbour's page is asked for.
    const auto nPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto nStart = (reinterpret_cast<std::uintptr_t>(pMemory) + nPage - 1) / nPage * nPage;
    const auto nEnd = (reinterpret_cast<std::uintptr_t>(pMemory) + nBytes) / nPage * nPage;
    if (nEnd > nStart)
        ::madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_POPULATE_WRITE);
#else
    (void)pMemory;
    (void)nBytes;
#endif
}

int _access(const char* path, int mode)
{
    if (!path || !*path)
        return -1;
    int how = F_OK;
    if (mode & 2)
        how |= W_OK;
    if (mode & 4)
        how |= R_OK;
    return ::access(path, how) == 0 ? 0 : -1;
}
