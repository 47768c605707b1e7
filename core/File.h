// CStdioFile and CFileException: buffered, read-only text files; _access for a path's existence.
#pragma once

#include "core/String.h"
#include "core/Types.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <sys/types.h>
#include <vector>

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

// A failed file operation, with the system's reason, or a file refused for what it holds.
class CFileException : public std::exception {
public:
    CFileException() = default;
    CFileException(int cause, CString strFileName);
    // A refusal: strDescription is the whole message for the player, the file name included.
    CFileException(int cause, CString strFileName, CString strDescription);

    // The description when there is one, else the file name and the system's text for m_cause.
    CString GetErrorMessage() const;
    const char* what() const noexcept override;

    int m_cause = 0;  // errno
    CString m_strFileName;
    CString m_strDescription;

private:
    mutable std::string m_strWhat;
};

class CStdioFile {
public:
    enum OpenFlags : UINT { modeRead = 0, typeText = 0 };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CStdioFile() = default;
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;
    virtual ~CStdioFile();

    // Always read-only text. Anything but a readable regular file fails, the reason into pError when
    // given: a directory as EISDIR, a pipe or a device, never opened, as "... is not a regular file".
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // One line without its line end; CR directly before LF is dropped, a lone CR kept. A Ctrl-Z byte
    // ends the text. FALSE at the end; a read error throws CFileException.
    virtual BOOL ReadString(CString& rString);
    // Up to nCount bytes from the current position, fewer only at the end of the file; a read error
    // throws CFileException.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // The file's length now; throws CFileException on failure.
    virtual ULONGLONG GetLength() const;
    // Returns the new position; throws CFileException on failure.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    virtual void Close();

    BOOL IsOpen() const { return m_fd >= 0; }
    CString GetFilePath() const { return m_strFileName; }

protected:
    // The one low-level read: bytes read, 0 at the end, -1 with errno set on failure. A test
    // overrides it to make a read fail.
    virtual ssize_t ReadRaw(void* pBuffer, std::size_t nCount);

private:
    bool FillBuffer();

    int m_fd = -1;
    CString m_strFileName;
    std::vector<char> m_buffer;
    std::size_t m_nPos = 0;
    std::size_t m_nEnd = 0;
    bool m_bEnded = false;  // end of file or Ctrl-Z seen
};

// Asks the kernel to map the whole pages of [pMemory, pMemory + nBytes) for writing now, in one call,
// rather than on one fault for each page as it is first written: a load fills tens of megabytes of
// fresh memory at once. Does nothing where the kernel cannot (before Linux 5.14); contents unchanged.
void PrefaultForWriting(void* pMemory, std::size_t nBytes);

// 0 when the path exists (mode 0) or is accessible as asked (2 write, 4 read, 6 both); -1 otherwise.
int _access(const char* path, int mode);
