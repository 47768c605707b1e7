// CDC::DrawText: UTF-8 text laid out line by line and clipped to the rectangle, as GDI does.
#include "core/DcImpl.h"

#include "core/TextCodec.h"

#include <wx/arrstr.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// The text as pango should see it: UTF-8 (a word file was decoded when it was loaded), without NULs,
// and on one line when asked.
wxString ToWxText(std::string_view bytes, bool bSingleLine)
{
    std::string text = ReplaceInvalidUtf8(bytes);
    std::string shown;
    shown.reserve(text.size());
    for (char ch : text) {
        if (ch == '\0')
            continue;
        if (bSingleLine && (ch == '\r' || ch == '\n'))
            ch = ' ';
        shown += ch;
    }
    return wxString::FromUTF8(shown.data(), shown.size());
}

} // namespace

int CDC::DrawText(LPCTSTR lpszString, int nCount, RECT* lpRect, UINT nFormat)
{
    if (!lpszString || !lpRect)
        return 0;
    const std::size_t length = nCount < 0 ? std::strlen(lpszString) : static_cast<std::size_t>(nCount);
    const bool bSingleLine = (nFormat & DT_SINGLELINE) != 0;
    const wxString text = ToWxText(std::string_view(lpszString, length), bSingleLine);
    if (text.empty() || !m_pImpl->CanDraw())
        return 0;

    wxDC& dc = *m_pImpl->dc;
    dc.SetFont(m_pImpl->font.IsOk() ? m_pImpl->font : *wxNORMAL_FONT);
    dc.SetTextForeground(ToWxColour(m_pImpl->textColor));
    dc.SetTextBackground(ToWxColour(m_pImpl->bkColor));
    dc.SetBackgroundMode(m_pImpl->bkMode == OPAQUE ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);

    const RECT& rc = *lpRect;
    wxArrayString lines;
    if (bSingleLine)
        lines.Add(text);
    else
        lines = wxSplit(text, '\n', '\0');

    int lineHeight = 0;
    dc.GetTextExtent(wxS("M"), nullptr, &lineHeight);
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    const PixelRect clip{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    if (clip.IsEmpty())
        return textHeight;

    // Vertical centring is for a single line only, as in GDI.
    int y = rc.top;
    if (bSingleLine && (nFormat & DT_VCENTER))
        y = (rc.top + rc.bottom - lineHeight) / 2;
    wxDCClipper clipper(dc, wxRect(clip.x, clip.y, clip.width, clip.height));
    for (wxString line : lines) {
        line.Replace(wxS("\r"), wxEmptyString);
        int width = 0;
        dc.GetTextExtent(line, &width, nullptr);
        const int x = (nFormat & DT_CENTER) ? (rc.left + rc.right - width) / 2 : rc.left;
        dc.DrawText(line, x, y);
        y += lineHeight;
    }
    return textHeight;
}
