// CDC::DrawText: UTF-8 text laid out line by line and clipped to the rectangle, as GDI does.
#include "core/draw/DcImpl.h"

#include "core/TextCodec.h"

#include <wx/arrstr.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <pango/pangocairo.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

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

// Measured once per text and font: a measurement is a whole pango layout.
int TextWidth(wxDC& dc, CachedFont* pCached, const wxString& line)
{
    std::string key;
    if (pCached) {
        key = line.utf8_string();
        if (const auto found = pCached->widths.find(key); found != pCached->widths.end())
            return found->second;
    }
    int width = 0;
    dc.GetTextExtent(line, &width, nullptr);
    if (pCached) {
        if (pCached->widths.size() >= CachedFont::kMaxTexts)
            pCached->widths.clear();
        pCached->widths.emplace(std::move(key), width);
    }
    return width;
}

// Shows a line as wx does on GTK, through a pango layout on the context's cairo surface, but with
// the layout kept: shaping the text is most of what drawing it costs. Other contexts, and text
// with a background of its own, go through wx.
void ShowLine(wxDC& dc, CachedFont* pCached, const wxString& line, int x, int y, const wxColour& color, bool bOpaque)
{
    wxGraphicsContext* pGraphics = dc.GetGraphicsContext();
    cairo_t* pCairo = pGraphics ? static_cast<cairo_t*>(pGraphics->GetNativeContext()) : nullptr;
    if (!pCached || bOpaque || !pCairo || !pCached->font.GetNativeFontInfo()) {
        dc.DrawText(line, x, y);
        return;
    }
    const std::string text = line.utf8_string();
    auto found = pCached->layouts.find(text);
    if (found == pCached->layouts.end()) {
        if (pCached->layouts.size() >= CachedFont::kMaxTexts)
            pCached->layouts.clear();
        std::shared_ptr<_PangoLayout> pLayout(pango_cairo_create_layout(pCairo), g_object_unref);
        pango_layout_set_font_description(pLayout.get(), pCached->font.GetNativeFontInfo()->description);
        pango_layout_set_text(pLayout.get(), text.data(), static_cast<int>(text.size()));
        found = pCached->layouts.emplace(text, std::move(pLayout)).first;
    } else {
        pango_cairo_update_layout(pCairo, found->second.get());
    }
    _PangoLayout* pLayout = found->second.get();
    cairo_set_source_rgba(pCairo, color.Red() / 255.0, color.Green() / 255.0, color.Blue() / 255.0, color.Alpha() / 255.0);
    cairo_move_to(pCairo, x, y);
    pango_cairo_show_layout(pCairo, pLayout);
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
    CachedFont* pCached = m_pImpl->pFontCache.get();
    const wxFont& font = pCached ? pCached->font : *wxNORMAL_FONT;
    // Setting a font or colour makes wx build its text brush again; most labels repeat the last ones.
    if (!dc.GetFont().IsSameAs(font))
        dc.SetFont(font);
    const wxColour foreground = ToWxColour(m_pImpl->textColor);
    if (dc.GetTextForeground() != foreground)
        dc.SetTextForeground(foreground);
    dc.SetTextBackground(ToWxColour(m_pImpl->bkColor));
    dc.SetBackgroundMode(m_pImpl->bkMode == OPAQUE ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);

    const RECT& rc = *lpRect;
    wxArrayString lines;
    if (bSingleLine)
        lines.Add(text);
    else
        lines = wxSplit(text, '\n', '\0');

    int lineHeight = 0;
    if (pCached && pCached->nLineHeight >= 0) {
        lineHeight = pCached->nLineHeight;
    } else {
        dc.GetTextExtent(wxS("M"), nullptr, &lineHeight);
        if (pCached)
            pCached->nLineHeight = lineHeight;
    }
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
        int x = rc.left;
        if (nFormat & DT_CENTER)
            x = (rc.left + rc.right - TextWidth(dc, pCached, line)) / 2;
        ShowLine(dc, pCached, line, x, y, foreground, m_pImpl->bkMode == OPAQUE);
        y += lineHeight;
    }
    return textHeight;
}
