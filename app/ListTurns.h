// CListTurns: every row in turn as the window keeps it: the deal order of the list loaded, its place
// found among and written to the places kept per list (words/ListPlaces.h), and the title line that
// names the list and tells where the next deal starts.
//
// Threads: the window's thread only; it reads the word list only while no game runs.
#pragma once

#include "core/String.h"
#include "words/DealOrder.h"
#include "words/ListPlaces.h"
#include "words/WordList.h"

#include <optional>
#include <vector>

class CListTurns {
public:
    void SetEveryRow(bool bEveryRow);
    // Once strPath has been read into list, which must outlive this object.
    void ListLoaded(const CString& strPath, CWordList& list);
    // Start: the rows the board deals; with every row in turn the place moves on and is kept.
    std::vector<int> StartGame();
    // The game that StartGame began is over, and these of its pairs took part in a miss. True when
    // the place moved and is to be kept.
    bool EndGame(const std::vector<int>& missedPairs);
    // Writes the place to the places kept per list.
    void Keep() const;
    // Empty while no list is loaded.
    CString GetTitleLine() const;

private:
    CDealOrder m_order;
    std::optional<ListFile> m_file;
    CString m_strFileName;
};
