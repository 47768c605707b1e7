// One frame of the board: the title screen, or the cards, the status message and the Stop button.
#include "cards/CardBoard.h"
#include "render/CardTextFit.h"
#include "render/Painter.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kButtonFontSize = 200;
constexpr int kMessageFontSize = 200;
constexpr int kCardFontSize = 200;
// The face of a face-up card is lifted up and left off its shadow by this many pixels.
constexpr int kFaceLift = 3;
// The stripes of a striped back: clear of the card's frame and of the keyboard's ring inside it.
constexpr int kStripeInset = 4;
constexpr int kStripeHeight = 2;
constexpr int kStripePeriod = 8;
// Lines of a text too wide for one stay this far inside the face's border, above and below.
constexpr int kFaceTextMargin = 2;

struct CardSnapshot {
    RECT rect;
    CString strLabel;
    BOOL bFaceUp;
};

RECT LiftedFace(RECT rc)
{
    OffsetRect(&rc, -kFaceLift, -kFaceLift);
    return rc;
}

void DrawStripes(CPainter& painter, const RECT& rc, COLORREF color)
{
    for (int y = rc.top + kStripeInset; y + kStripeHeight <= rc.bottom - kStripeInset; y += kStripePeriod)
        painter.DrawBox(RECT{rc.left + kStripeInset, y, rc.right - kStripeInset, y + kStripeHeight}, color, color);
}

// A card's label on its face: as every label when it fits its square; else smaller, or on several
// lines centred one under another, each clipped to the square as a label is.
void DrawCardLabel(CPainter& painter, const RECT& rcFace, const CString& strLabel, COLORREF crText)
{
    const int x = (rcFace.left + rcFace.right) / 2;
    const int y = (rcFace.top + rcFace.bottom) / 2;
    const RECT rcSquare = painter.GetLabelSquare(x, y, kCardFontSize);
    const int nSide = rcSquare.right - rcSquare.left;
    const CardTextFit fit = FitCardText(strLabel.GetView(), kCardFontSize, nSide,
        rcFace.bottom - rcFace.top - 2 * (1 + kFaceTextMargin),
        [&](std::string_view line, int nFontSize) {
            return painter.MeasureLabel(line.data(), static_cast<int>(line.size()), nFontSize);
        });
    if (fit.bAsAlways) {
        painter.DrawLabelCentered(x, y, strLabel, kCardFontSize, crText);
        return;
    }
    // Each line in a rectangle as tall as the square around its own middle, so that it is centred
    // there and cut only at the square's sides.
    const int nLineHeight = fit.nLineHeight;
    const int nTop = y - static_cast<int>(fit.lines.size()) * nLineHeight / 2;
    const int nPad = std::max(0, nSide - nLineHeight) / 2;
    for (std::size_t i = 0; i < fit.lines.size(); ++i) {
        const int nLineTop = nTop + static_cast<int>(i) * nLineHeight;
        const RECT rcLine{rcSquare.left, nLineTop - nPad, rcSquare.right, nLineTop + nLineHeight + nPad};
        // A last line that runs to the end of the text shares the label's bytes.
        painter.DrawLabel(rcLine, strLabel.Mid(static_cast<int>(fit.lines[i].nStart), static_cast<int>(fit.lines[i].nLength)),
            fit.nFontSize, crText);
    }
}

bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void CCardBoard::LoadFirstFrameFontsAhead()
{
    LoadTitleScreenFontsAhead(kButtonFontSize);
    // The card font is the buttons'. A text too long for one line even at half of it, as a huge
    // cell is, is drawn at that half: found ahead, its first frame waits for no font.
    CPainter::LoadLabelFontAhead(kCardFontSize / 2);
}

void CCardBoard::Draw(CDC* pDC, CString strStatus)
{
    const BoardPalette& palette = GetPalette();
    DrawBackground(pDC, palette.crBoard);
    // One reading of the screen for the whole frame: the worker may end the game meanwhile.
    const BOOL bInGame = m_bInGame.load();
    std::vector<DrawnCard> cards;
    if (!bInGame) {
        DrawTitle(pDC);
        DrawMenuButtons(pDC, kButtonFontSize);
    } else {
        cards = DrawCards(pDC);
        DrawMessage(pDC, strStatus, kMessageFontSize, palette.crMessage);
        // Only the board's area of this surface is ever copied; a Stop button outside it shows
        // through a surface of its own.
        if (Overlaps(m_rcStop, m_rcBoard))
            DrawStopButton(pDC);
    }
    DrawFocus(pDC, bInGame, cards);
}

// A card without a word shows its pair number.
CString CCardBoard::GetCardLabel(const CCard& card)
{
    CString strLabel = card.GetText();
    if (strLabel.IsEmpty())
        strLabel.Format("%d", card.m_nPair);
    return strLabel;
}

RECT CCardBoard::GetDrawnCardRect(const CCard& card)
{
    return card.m_bFaceUp ? LiftedFace(card.m_rect) : card.m_rect;
}

std::vector<CCardBoard::DrawnCard> CCardBoard::DrawCards(CDC* pDC)
{
    // The worker may remove cards at any moment: copy what is drawn under the card-table lock and
    // draw from the copies without it.
    std::vector<CardSnapshot> snapshots;
    {
        CSingleLock lock(GetCardTableLock(), TRUE);
        const int nCount = m_cards.GetCount();
        if (nCount == 0)
            return {};
        snapshots.reserve(static_cast<std::size_t>(nCount));
        for (int i = 0; i < nCount; ++i) {
            const CCard* pCard = m_cards.GetAt(i);
            if (!pCard)
                continue;
            snapshots.push_back(CardSnapshot{pCard->m_rect, GetCardLabel(*pCard), pCard->m_bFaceUp});
        }
    }

    const BoardPalette& palette = GetPalette();
    std::vector<DrawnCard> drawn;
    drawn.reserve(snapshots.size());
    CPainter painter(pDC, FALSE);
    for (const CardSnapshot& card : snapshots) {
        DrawnCard& shown = drawn.emplace_back(DrawnCard{card.rect, card.rect});
        if (card.bFaceUp) {
            painter.DrawBox(card.rect, palette.crShadow, palette.crShadow);
            shown.rcFace = LiftedFace(card.rect);
            const RECT& rc = shown.rcFace;
            painter.DrawBox(rc, palette.card.crFrame, palette.card.crFace);
            DrawCardLabel(painter, rc, card.strLabel, palette.card.crText);
        } else {
            painter.DrawBox(card.rect, palette.cardBack.crFrame, palette.cardBack.crFace);
            if (palette.bStripedBacks)
                DrawStripes(painter, card.rect, palette.cardBack.crText);
        }
    }
    return drawn;
}
