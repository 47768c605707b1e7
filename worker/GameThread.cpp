// The game round: five pairs dealt and shown for three seconds (or the preview chosen), then one
// queued click per pass of the play loop until the board is empty, then the verdict for two seconds
// and back to the title.
#include "worker/GameThread.h"

#include "render/Announcements.h"

#include <memory>
#include <utility>

namespace {

constexpr int kPairs = 5;
constexpr int kColumns = 2;
constexpr int kRows = 5;
// The layout shown once more a second into the preview; the rest of it follows.
constexpr DWORD kFirstPreviewMs = 1000;
constexpr int kMaxMissedPair = 32;
constexpr DWORD kAfterTurnMs = 500;
constexpr DWORD kAfterJudgementMs = 500;
constexpr DWORD kVerdictMs = 2000;
const char* const kVerdictPerfect = "Perfect!!";
const char* const kVerdictFinish = "Finish!!";

// While the play loop runs, the window's RemoveAllCards wakes it; the handler goes with the loop,
// also when a stop unwinds it.
class CCardsRemovedWake {
public:
    CCardsRemovedWake(CCardBoard* pBoard, CWorkerThread* pWorker) : m_pBoard(pBoard)
    {
        m_pBoard->SetCardsRemovedHandler([pWorker] { pWorker->WakeWorker(); });
    }
    CCardsRemovedWake(const CCardsRemovedWake&) = delete;
    CCardsRemovedWake& operator=(const CCardsRemovedWake&) = delete;
    ~CCardsRemovedWake() { m_pBoard->SetCardsRemovedHandler(nullptr); }

private:
    CCardBoard* m_pBoard;
};

}  // namespace

CGameThread::CGameThread() = default;

int CGameThread::GetPreviewSeconds() const
{
    return static_cast<int>(m_dwPreviewMs / 1000);
}

CGameThread::~CGameThread()
{
    StopAndWait();
}

void CGameThread::Invalidate()
{
    if (CWnd* pOwner = GetOwner())
        pOwner->InvalidateRect(nullptr, TRUE);
}

void CGameThread::Run()
{
    if (!m_pBoard)
        return;
    m_nMisses = 0;
    m_turned.clear();
    m_nMissedPairs = 0;
    m_pBoard->RemoveAllCards();
    m_pBoard->Deal(kPairs);
    m_pBoard->LayOut(kColumns, kRows);
    m_pBoard->Announce(TRUE, DealAnnouncement(GetPreviewSeconds()));
    Invalidate();
    m_pBoard->Shuffle();
    m_pBoard->LayOut(kColumns, kRows);
    Wait(kFirstPreviewMs);
    Invalidate();
    Wait(m_dwPreviewMs > kFirstPreviewMs ? m_dwPreviewMs - kFirstPreviewMs : 0);
    {
        CSingleLock lock(m_pBoard->GetCardTableLock(), TRUE);
        m_pBoard->TurnAllDown();
        m_pBoard->Announce(TRUE, FaceDownAnnouncement());
    }
    Invalidate();

    {
        CCardsRemovedWake wake(m_pBoard, this);
        for (;;) {
            if (m_clickQueue.GetCount() > 0) {
                std::unique_ptr<CClickEvent> pClick(m_clickQueue.DetachHead());
                if (pClick)
                    HandleClick(pClick->m_x, pClick->m_y);
                Evaluate();
            }
            if (m_pBoard->GetCardCount() == 0)
                break;
            CheckPoint();
            // Untimed: each thing the loop looks at wakes it, AddClick, a stop and the window's
            // RemoveAllCards; the round itself changes nothing else while it waits.
            if (m_clickQueue.GetCount() == 0)
                WaitForWork();
        }
    }

    const CString strVerdict(m_nMisses != 0 ? kVerdictFinish : kVerdictPerfect);
    // Announced before it is drawn, so that a reader meets the verdict once, with its count.
    m_pBoard->Announce(TRUE, strVerdict, MissesDescription(m_nMisses));
    SetStatusText(strVerdict);
    // Shown at once, not only when the mouse next moves.
    Invalidate();
    // A Stop pressed during the verdict ends the round here: it has put the title screen up already.
    Wait(kVerdictMs);
    m_pBoard->m_bInGame = FALSE;
    Invalidate();
}

void CGameThread::HandleClick(int x, int y)
{
    {
        // Held from the hit to the flip, so that the window cannot take the card away in between.
        CSingleLock lock(m_pBoard->GetCardTableLock(), TRUE);
        CCard* pCard = m_pBoard->HitTest(x, y);
        if (!pCard || m_pBoard->GetFaceUpCount() >= 2)
            return;
        pCard->Flip();
        // The one card up turned down again leaves none up.
        if (pCard->m_bFaceUp)
            m_turned.push_back(CCardBoard::GetCardLabel(*pCard));
        else
            m_turned.clear();
    }
    Invalidate();
    Wait(kAfterTurnMs);
    Invalidate();
}

void CGameThread::Evaluate()
{
    {
        CSingleLock lock(m_pBoard->GetCardTableLock(), TRUE);
        if (m_pBoard->GetFaceUpCount() != 2)
            return;
        std::vector<CString> turned = std::exchange(m_turned, {});
        // Cards turned otherwise than by a click (a test's) go in the board's order.
        if (turned.size() != 2) {
            turned.clear();
            for (int i = 0; i < m_pBoard->m_cards.GetCount(); ++i) {
                if (const CCard* pCard = m_pBoard->m_cards.GetAt(i); pCard && pCard->m_bFaceUp)
                    turned.push_back(CCardBoard::GetCardLabel(*pCard));
            }
        }
        const CString& strFirst = turned[0];
        const CString& strSecond = turned[1];
        if (m_pBoard->IsPair()) {
            m_pBoard->RemoveFaceUpCards();
            m_pBoard->Announce(TRUE, MatchAnnouncement(strFirst, strSecond, m_pBoard->GetCardCount() / 2));
        } else {
            ++m_nMisses;
            NoteMissedPairs();
            m_pBoard->TurnAllDown();
            m_pBoard->Announce(TRUE, NoMatchAnnouncement(strFirst, strSecond));
        }
    }
    // The pair gone or both cards down: show it now, not at the next click.
    Invalidate();
    Wait(kAfterJudgementMs);
}

void CGameThread::NoteMissedPairs()
{
    for (int i = 0; i < m_pBoard->GetCardCount(); ++i) {
        const CCard* pCard = m_pBoard->m_cards.GetAt(i);
        if (pCard && pCard->m_bFaceUp && pCard->m_nPair >= 1 && pCard->m_nPair <= kMaxMissedPair)
            m_nMissedPairs.fetch_or(1U << (pCard->m_nPair - 1));
    }
}

std::vector<int> CGameThread::GetMissedPairs() const
{
    const unsigned nMissed = m_nMissedPairs.load();
    std::vector<int> pairs;
    for (int nPair = 1; nPair <= kMaxMissedPair; ++nPair) {
        if (nMissed & (1U << (nPair - 1)))
            pairs.push_back(nPair);
    }
    return pairs;
}
