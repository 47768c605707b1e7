// CDealOrder: which rows of the word list each Start deals. By default rows 0 to 4, as the game has
// always dealt. With every row in turn: first the rows of the pairs the last game of this list missed,
// then the rows after the last one this pass dealt, in file order, wrapping to row 0 once the list is
// through; a row whose two texts are both empty is skipped, and a list of five rows or fewer deals as
// by default. The deal itself, the shuffle and the judging stay the board's and the round's.
//
// Threads: a plain model of the window's thread; the board's Deal gets only the rows it takes.
#pragma once

#include "core/String.h"

#include <functional>
#include <vector>

// Where a learner is in one list.
struct ListPlace {
    int nNextRow = 0;
    // Of the last game, in file order, at most one for each pair.
    std::vector<int> missedRows;
    friend bool operator==(const ListPlace&, const ListPlace&) = default;
};

class CDealOrder {
public:
    static constexpr int kPairs = 5;
    // A row for pairs 1 to 5 that has none: the pair shows its number.
    static constexpr int kNoRow = -1;
    using RowIsEmpty = std::function<bool(int nRow)>;

    void SetEveryRow(bool bEveryRow) { m_bEveryRow = bEveryRow; }
    bool IsEveryRow() const { return m_bEveryRow; }
    // The list now loaded, nRows rows, and the place it was left at.
    void SetList(int nRows, RowIsEmpty fnRowIsEmpty, const ListPlace& place);
    int GetRowCount() const { return m_nRows; }
    const ListPlace& GetPlace() const { return m_place; }

    // The rows the next Start deals, for pairs 1 to 5 in turn.
    std::vector<int> GetNextDeal() const;
    // Start: the rows dealt now; with every row in turn the pass goes on after them.
    std::vector<int> TakeNextDeal();
    // The game of the rows taken last is over, and these of its pairs (numbered from 1) took part in
    // a miss: they come first in the next deal. A game dealt by default changes nothing.
    void EndGame(const std::vector<int>& missedPairs);

    // "animals.csv · 18 rows", and with every row in turn "· next: rows 6–10 of 18" after it.
    CString DescribeList(const CString& strFileName) const;

private:
    std::vector<int> Plan(int* pnNextRow) const;

    bool m_bEveryRow = false;
    int m_nRows = 0;
    RowIsEmpty m_fnRowIsEmpty;
    ListPlace m_place;
    std::vector<int> m_dealt;
    bool m_bDealtInTurn = false;
};
