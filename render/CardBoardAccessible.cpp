// The board's items as assistive technology sees them: the title, its buttons and the line under them,
// or the cards, Stop and the closing message, each where a frame draws it and pressed as Return presses it.
#include "cards/CardBoard.h"
#include "cards/GridLayout.h"
#include "core/Translate.h"
#include "render/Announcements.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct CardView {
    RECT place;
    RECT drawn;
    CString strLabel;
    BOOL bFaceUp;
};

// By the grid the cards were laid out on, so that a gap left by a pair keeps the others' numbers.
CString PlaceOf(const RECT& rcBoard, int nCols, int nRows, const RECT& place)
{
    CGridLayout grid(rcBoard);
    grid.Build(nCols, nRows);
    const POINT centre = CentreOf(place);
    for (int nRow = 0; nRow < nRows; ++nRow) {
        for (int nCol = 0; nCol < nCols; ++nCol) {
            const RECT rcCell = grid.GetCellRect(nCol, nRow);
            if (PtInRect(&rcCell, centre)) {
                CString strPlace;
                strPlace.Format(AfxTranslate("row %d, column %d"), nRow + 1, nCol + 1);
                return strPlace;
            }
        }
    }
    return CString();
}

AccessibleItem TextItem(CString strKey, AccessibleRole role, CString strName, const RECT& rect)
{
    AccessibleItem item;
    item.strKey = std::move(strKey);
    item.role = role;
    item.strName = std::move(strName);
    item.rect = rect;
    return item;
}

} // namespace

void CCardBoard::Announce(BOOL bInGame, CString strText, CString strDescription)
{
    CSingleLock lock(GetCardTableLock(), TRUE);
    m_announcement = Announcement{m_announcement.nNumber + 1, bInGame, std::move(strText), std::move(strDescription)};
}

CCardBoard::Announcement CCardBoard::GetAnnouncement()
{
    CSingleLock lock(GetCardTableLock(), TRUE);
    return m_announcement;
}

std::vector<AccessibleItem> CCardBoard::GetAccessibleItems(const CString& strStatus)
{
    const BOOL bInGame = m_bInGame.load();
    std::vector<CardView> cards;
    int nCols = 0;
    int nRows = 0;
    const Announcement announcement = GetAnnouncement();
    if (bInGame) {
        CSingleLock lock(GetCardTableLock(), TRUE);
        nCols = m_nGridCols;
        nRows = m_nGridRows;
        for (int i = 0; i < m_cards.GetCount(); ++i) {
            if (const CCard* pCard = m_cards.GetAt(i); pCard && !IsRectEmpty(&pCard->m_rect))
                cards.push_back(CardView{pCard->m_rect, GetDrawnCardRect(*pCard), GetCardLabel(*pCard), pCard->m_bFaceUp});
        }
    }
    std::vector<RECT> places;
    for (const CardView& card : cards)
        places.push_back(card.place);
    const FocusLayout layout = MakeFocusLayout(bInGame, std::move(places));
    const FocusItem focused = m_focus.Resolve(layout);

    std::vector<AccessibleItem> items;
    if (!bInGame)
        items.push_back(TextItem("title", AccessibleRole::Label, m_strTitle, m_rcTitle));
    for (const FocusItem& pressable : CKeyFocus::GetItems(layout)) {
        AccessibleItem item;
        item.role = AccessibleRole::PushButton;
        item.bFocusable = TRUE;
        item.bFocused = pressable == focused ? TRUE : FALSE;
        item.action = PressActionOf(pressable);
        item.rect = pressable.rect;
        if (pressable.kind == FocusKind::Card) {
            const auto card = std::find_if(
                cards.begin(), cards.end(), [&](const CardView& view) { return view.place == pressable.rect; });
            item.strKey.Format("card %d %d", static_cast<int>(card->place.left), static_cast<int>(card->place.top));
            item.strName = card->bFaceUp ? card->strLabel : CString(AfxTranslate("face down"));
            item.strDescription = PlaceOf(m_rcBoard, nCols, nRows, card->place);
            item.rect = card->drawn;
        } else {
            item.strKey = item.strName = GetButtonLabel(pressable.kind);
        }
        items.push_back(std::move(item));
    }
    // Under the board, below the buttons; read as it is drawn.
    if (!bInGame && !m_strTitleLine.IsEmpty())
        items.push_back(TextItem("title line", AccessibleRole::Label, m_strTitleLine, GetTitleLineRect()));
    // Each announcement is an object of its own, so that a reader speaks it as it shows, even when
    // its text is the last one's; it lies over the board area, as the closing message is drawn.
    const bool bAnnounced = !announcement.strText.IsEmpty() && announcement.bInGame == bInGame;
    if (bAnnounced) {
        CString strKey;
        strKey.Format("announcement %u", announcement.nNumber);
        AccessibleItem item = TextItem(strKey, AccessibleRole::Notification, announcement.strText, m_rcBoard);
        item.strDescription = announcement.strDescription;
        items.push_back(std::move(item));
    }
    // A closing message that the round announced is that announcement.
    if (bInGame && !strStatus.IsEmpty() && !(bAnnounced && announcement.strText == strStatus))
        items.push_back(TextItem("message", AccessibleRole::Notification, strStatus, m_rcBoard));
    // A name is read and compared on every repaint: a huge cell must not cost its whole length.
    for (AccessibleItem& item : items)
        item.strName = BoundedText(item.strName, kAccessibleNameLimit);
    return items;
}
