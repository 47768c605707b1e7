// CGameThread: the worker that plays one game per Start: deal, preview, the player's clicks, verdict.
// While the player thinks it waits for work instead of polling, so a game costs no processor time.
// Every wait of the round ends early on a stop request, and the round ends with it.
//
// Threads: Run, HandleClick and Evaluate run on the worker only; so do m_nMisses, m_turned and the
// use of m_pBoard, which the window sets once before the first Start. The board's cards are changed under
// its card-table lock (cards/CardBoard.h); m_bInGame is the board's atomic.
#pragma once

#include "cards/CardBoard.h"
#include "worker/ControlThread.h"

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
    static int GetPreviewSeconds();

    CCardBoard* m_pBoard = nullptr;
    int m_nMisses = 0;

private:
    void Invalidate();

    // The faces of the cards the player turned since the last judgement, in turning order, for the
    // announcement of the judgement.
    std::vector<CString> m_turned;
};
