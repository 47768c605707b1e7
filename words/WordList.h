// CWordList: the word entries of the file loaded last, one per row, which the deal puts on the cards.
//
// Threads: a load fills the list on the window's thread; the deal reads entries 0 to 4 on the worker
// at the start of a game. Each list operation holds m_Entries' own lock, but an entry's texts are read
// after that lock is gone, so a load must never run during a deal: the window offers Read only on
// the title screen.
#pragma once

#include "core/LockedList.h"
#include "core/String.h"
#include "core/Types.h"
#include "words/WordEntry.h"

class CWordList {
public:
    CWordList();
    CWordList(const CWordList&) = delete;
    CWordList& operator=(const CWordList&) = delete;
    virtual ~CWordList();

    void Clear();
    void RemoveAllEntries();
    // Stored as texts 1, 2, 4, 5 and 6, in argument order.
    void AddEntry(CString strText1, CString strText2, CString strText4, CString strText5, CString strText6);
    // Null when nIndex is out of range.
    CWordEntry* GetAt(int nIndex);

    // Replaces every entry with the rows of a CSV file: strPath when it exists, else the file the
    // player picks in the open-file dialog. A row limit above 0 sets the number of entries. Cancel or
    // an unreadable path changes nothing. A read error throws CFileException with the list unchanged,
    // for the window to show. Always TRUE.
    BOOL LoadWordList(CString strPath, int nRowLimit);

    CLockedList<CWordEntry> m_Entries;
    CString m_strPath;
};

// TRUE when the path exists (of whatever kind); an empty path does not.
BOOL FileExists(CString strPath);
