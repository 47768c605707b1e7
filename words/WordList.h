// CWordList: the word entries of the file loaded last, one per row, which the deal puts on the cards.
//
// Storage: the loaded file's text, decoded once, and the entries in one block, each viewing its row's
// cells in that text. A load builds both aside and swaps them in whole, so that whatever fails (a read
// error, a refused file, memory) the list stays exactly as it was.
//
// Threads: a load reads and decodes on a loader thread of its own (words/WordListLoader.h) into
// contents that no list sees, and Replace swaps them in on the window's thread; the deal reads
// entries 0 to 4 on the worker at the start of a game. m_csEntries guards m_entries and m_text for
// each operation, but an entry and its texts are read after that lock is gone, and Replace or
// AddEntry moves them: a load must never end during a deal, and the window offers Read and Start
// only on the title screen with no load running. m_strPath is the window's thread's alone.
#pragma once

#include "core/File.h"
#include "core/Lock.h"
#include "core/String.h"
#include "core/Types.h"
#include "words/WordEntry.h"
#include "words/WordFileText.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A load's result, built aside from every list: the rows' entries, the text they view, the path.
struct CWordListContents {
    std::vector<CWordEntry> entries;
    CSharedText text;
    CString strPath;
};

class CWordList {
public:
    CWordList();
    CWordList(const CWordList&) = delete;
    CWordList& operator=(const CWordList&) = delete;
    virtual ~CWordList();

    void Clear();
    void RemoveAllEntries();
    // Stored as texts 1, 2, 4, 5 and 6, in argument order. Entries handed out before may move.
    void AddEntry(CString strText1, CString strText2, CString strText4, CString strText5, CString strText6);
    // Null when nIndex is out of range. The entry is the list's, valid until the list next changes.
    CWordEntry* GetAt(int nIndex);
    int GetCount() const;

    // Replaces every entry with the rows of a CSV file: strPath when it exists, else the file the
    // player picks in the open-file dialog. A row limit above 0 sets the number of entries. Cancel
    // changes nothing. A file that cannot be opened or read, or is refused, throws CFileException
    // with the list unchanged, for the window to show. Always TRUE.
    BOOL LoadWordList(CString strPath, int nRowLimit);
    // LoadWordList's load of a path given, with no dialog, whether the path exists or not: all its
    // rows, or the same CFileException.
    void LoadWordFile(const CString& strPath);
    // The load once the path is known, through the given file object and within the given limits.
    void LoadFromFile(CStdioFile& file, const CString& strPath, int nRowLimit, const CWordFileLimits& limits);

    // LoadWordList's first half, on the window's thread: strPath when it exists, else the file the
    // player picks; nothing for cancel.
    static std::optional<CString> ChooseWordFile(const CString& strPath);
    // LoadFromFile's reading half, on any thread: it touches no list. Throws as LoadFromFile does.
    static CWordListContents ReadWordFile(
        CStdioFile& file, const CString& strPath, int nRowLimit, const CWordFileLimits& limits);
    // Its other half: the contents replace every entry and the path, whole.
    void Replace(CWordListContents contents);

    CString m_strPath;

private:
    mutable CCriticalSection m_csEntries;
    std::vector<CWordEntry> m_entries;
    // The loaded file's text, held here once for the loaded entries, which only see it.
    CSharedText m_text;
};

// TRUE when the path exists (of whatever kind); an empty path does not.
BOOL FileExists(CString strPath);
