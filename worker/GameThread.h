// CGameThread: the worker that plays one game per Start: deal, preview, the player's clicks, verdict.
// While the player thinks it waits for work instead of polling, so a game costs no processor time.
// Every wait of the round ends early on a stop request, and the round ends with it.
//
// Threads: Run, HandleClick and Evaluate run on the worker only; so do m_nMisses, m_turned and the
// use of m_pBoard, which the window sets once before the first Start. The board's cards are changed under
// its card-table lock (cards/CardBoard.h); m_bInGame is the board's atomic.
//   m_dwPreviewMs    window, only while no thread exists; worker reads    written before the worker starts
//   m_nMissedPairs   worker (Run clears it, Evaluate adds); window reads  atomic: once the round has
//                                                                         judged its last pair it is final
#pragma once

#include "cards/CardBoard.h"
#include "worker/ControlThread.h"

#include <atomic>
#include <vector>

class CGameThread : public CControlThread {
public:
    CGameThread();
    // Stops and waits for the thread: the round uses this object's members to its very end.
    ~CGameThread() override;

    void Run() override;
    void HandleClick(int x, int y);
    void Evaluate();
    // How long the dealt cards show face up, as the game announces it.
    int GetPreviewSeconds() const;

    // The pairs (numbered from 1) that took part in a miss of the game played last.
    std::vector<int> GetMissedPairs() const;

    static constexpr DWORD kDefaultPreviewMs = 3000;

    CCardBoard* m_pBoard = nullptr;
    int m_nMisses = 0;
    // From the deal to the cards turned down.
    DWORD m_dwPreviewMs = kDefaultPreviewMs;
    // Bit n - 1 for pair n.
    std::atomic<unsigned> m_nMissedPairs{0};

private:
    void Invalidate();
    // Under the card-table lock, with the two face-up cards of a miss.
    void NoteMissedPairs();

    // The faces of the cards the player turned since the last judgement, in turning order, for the
    // announcement of the judgement.
    std::vector<CString> m_turned;
};
