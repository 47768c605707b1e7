// The texts a screen reader is told, and the bound on names that keeps a huge cell from costing the
// bridge its whole length on every repaint.
#include "render/Announcements.h"

#include "core/Translate.h"

namespace {

bool IsContinuationByte(char ch)
{
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

CString Card(const CString& strText)
{
    return BoundedText(strText, kAnnouncedCardLimit);
}

} // namespace

CString BoundedText(const CString& strText, int nLimit)
{
    const char* psz = strText.GetString();
    const int nLength = strText.GetLength();
    int nCharacters = 0;
    for (int i = 0; i < nLength; ++i) {
        if (IsContinuationByte(psz[i]))
            continue;
        if (nCharacters++ == nLimit)
            return CString(psz, i) + "…";
    }
    return strText;
}

CString DealAnnouncement(int nPreviewSeconds)
{
    CString strText;
    strText.Format(AfxTranslate("Ten cards, face up for %d seconds"), nPreviewSeconds);
    return strText;
}

CString FaceDownAnnouncement()
{
    return AfxTranslate("Face down");
}

CString MatchAnnouncement(const CString& strFirst, const CString& strSecond, int nPairsLeft)
{
    CString strText;
    if (nPairsLeft == 1)
        strText.Format(AfxTranslate("Match: %s, %s. 1 pair left"), Card(strFirst).GetString(), Card(strSecond).GetString());
    else
        strText.Format(AfxTranslate("Match: %s, %s. %d pairs left"), Card(strFirst).GetString(), Card(strSecond).GetString(), nPairsLeft);
    return strText;
}

CString NoMatchAnnouncement(const CString& strFirst, const CString& strSecond)
{
    CString strText;
    strText.Format(AfxTranslate("No match: %s, %s"), Card(strFirst).GetString(), Card(strSecond).GetString());
    return strText;
}

CString MissesDescription(int nMisses)
{
    if (nMisses == 0)
        return AfxTranslate("no miss");
    if (nMisses == 1)
        return AfxTranslate("1 miss");
    CString strText;
    strText.Format(AfxTranslate("%d misses"), nMisses);
    return strText;
}

CString WordListAnnouncement(const CString& strFileName, int nRows)
{
    CString strText;
    if (nRows == 1)
        strText.Format(AfxTranslate("%s, 1 row"), strFileName.GetString());
    else
        strText.Format(AfxTranslate("%s, %d rows"), strFileName.GetString(), nRows);
    return strText;
}
