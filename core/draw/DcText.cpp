// CDC::DrawText: UTF-8 text laid out line by line and clipped to the rectangle, as GDI does.
#include "core/draw/DcImpl.h"

#include "core/TextCodec.h"
#include "core/draw/DcWx.h"

#include <wx/fontutil.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A text longer than this is drawn from the part of it that can reach the rectangle: shaping costs a
// line's whole length, and a card's square shows a few dozen characters of a text of any length.
constexpr std::size_t kWholeTextBytes = 32 * 1024;
// Every character that draws anything is at least a pixel wide and at most four bytes long.
constexpr std::size_t kBytesPerPixel = 4;
// Longer lines are measured and laid out each time: what the font keeps must not grow with a text.
constexpr std::size_t kMaxCachedTextBytes = 256;

// The start of the character that byte i is part of: a UTF-8 continuation byte belongs to the
// character before it (a stray one is a character of its own, as the conversion below shows it).
std::size_t CharacterStart(std::string_view bytes, std::size_t i)
{
    for (int nBack = 0; nBack < 3 && i > 0 && i < bytes.size(); ++nBack) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            break;
        --i;
    }
    return std::min(i, bytes.size());
}

// The part of a long line that can reach a rectangle nWidth pixels wide: its start, or when centred
// the same number of bytes either side of its middle, so that a text of one kind of character centres
// where the whole of it would.
std::string_view PartThatReaches(std::string_view line, bool bCentred, int nWidth, int nLineHeight)
{
    const std::size_t nReach = kBytesPerPixel * static_cast<std::size_t>(std::max(0, nWidth) + 2 * std::max(0, nLineHeight));
    if (line.size() <= nReach)
        return line;
    if (!bCentred)
        return line.substr(0, CharacterStart(line, nReach));
    const std::size_t nStart = CharacterStart(line, (line.size() - nReach) / 2);
    const std::size_t nEnd = CharacterStart(line, line.size() - nStart);
    return line.substr(nStart, nEnd - nStart);
}

// The text's lines that can reach the rectangle, each cut to what of it can, and how many lines the
// text has. A text up to kWholeTextBytes is taken whole.
std::vector<std::string_view> LinesThatReach(std::string_view bytes, bool bSingleLine, bool bCentred, const RECT& rc,
    int nLineHeight, int* pnLines)
{
    std::vector<std::string_view> lines;
    if (bSingleLine) {
        *pnLines = 1;
        lines.push_back(bytes);
    } else {
        *pnLines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        // One line more than the rectangle's height holds, for ink above a line's top.
        const std::size_t nReaching = bytes.size() <= kWholeTextBytes || nLineHeight <= 0
            ? static_cast<std::size_t>(*pnLines)
            : static_cast<std::size_t>(std::max(0, static_cast<int>(rc.bottom - rc.top + nLineHeight - 1) / nLineHeight) + 1);
        for (std::size_t nStart = 0; lines.size() < nReaching;) {
            const std::size_t nLf = bytes.find('\n', nStart);
            lines.push_back(bytes.substr(nStart, nLf == std::string_view::npos ? std::string_view::npos : nLf - nStart));
            if (nLf == std::string_view::npos)
                break;
            nStart = nLf + 1;
        }
    }
    if (bytes.size() > kWholeTextBytes) {
        for (std::string_view& line : lines)
            line = PartThatReaches(line, bCentred, static_cast<int>(rc.right - rc.left), nLineHeight);
    }
    return lines;
}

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
    if (pCached && line.length() <= kMaxCachedTextBytes) {
        key = line.utf8_string();
    }
    if (!key.empty()) {
        if (const auto found = pCached->widths.find(key); found != pCached->widths.end())
            return found->second;
    }
    int width = 0;
    dc.GetTextExtent(line, &width, nullptr);
    if (!key.empty()) {
        if (pCached->widths.size() >= CachedFont::kMaxTexts)
            pCached->widths.clear();
        pCached->widths.emplace(std::move(key), width);
    }
    return width;
}

// One line as it is shown: without the carriage returns that a line of several keeps.
wxString ToShownLine(std::string_view bytes, bool bSingleLine)
{
    wxString line = ToWxText(bytes, bSingleLine);
    line.Replace(wxS("\r"), wxEmptyString);
    return line;
}

// Puts the context's selected font on the wx context; null for the default font. Setting a font
// makes wx build its text brush again, and most labels repeat the last one.
CachedFont* UseSelectedFont(CDC::Impl& impl)
{
    CachedFont* pCached = impl.pFontCache.get();
    const wxFont& font = pCached ? pCached->font : *wxNORMAL_FONT;
    if (!impl.dc->GetFont().IsSameAs(font))
        impl.dc->SetFont(font);
    return pCached;
}

int LineHeight(wxDC& dc, CachedFont* pCached)
{
    if (pCached && pCached->nLineHeight >= 0)
        return pCached->nLineHeight;
    int lineHeight = 0;
    dc.GetTextExtent(wxS("M"), nullptr, &lineHeight);
    if (pCached)
        pCached->nLineHeight = lineHeight;
    return lineHeight;
}

using FontOptions = std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)>;

FontOptions OptionsOf(cairo_t* pCairo)
{
    FontOptions pOptions(cairo_font_options_create(), cairo_font_options_destroy);
    cairo_get_font_options(pCairo, pOptions.get());
    return pOptions;
}

FontOptions OptionsOfTarget(cairo_t* pCairo)
{
    FontOptions pOptions(cairo_font_options_create(), cairo_font_options_destroy);
    cairo_surface_get_font_options(cairo_get_target(pCairo), pOptions.get());
    return pOptions;
}

} // namespace

// A laid-out line, the context state it was laid out for, and the pixels its ink covers. Pango lays
// a layout out again after every pango_cairo_update_layout, changed or not, so the layout is updated
// only when the matrix or the font options it was made for differ.
struct CachedLayout {
    CachedLayout(cairo_t* pCairo, const PangoFontDescription* pFont, const std::string& text)
        : pLayout(pango_cairo_create_layout(pCairo), g_object_unref), pOptions(OptionsOf(pCairo)),
          pTargetOptions(OptionsOfTarget(pCairo))
    {
        cairo_get_matrix(pCairo, &matrix);
        // At the resolution wx measures with, not the font map's default of 96.
        pango_cairo_context_set_resolution(pango_layout_get_context(pLayout.get()), ToolkitPixelsPerInch());
        pango_layout_set_font_description(pLayout.get(), pFont);
        pango_layout_set_text(pLayout.get(), text.data(), static_cast<int>(text.size()));
        pango_layout_get_pixel_extents(pLayout.get(), &ink, nullptr);
    }

    void UpdateFor(cairo_t* pCairo)
    {
        cairo_matrix_t now;
        cairo_get_matrix(pCairo, &now);
        FontOptions pNowOptions = OptionsOf(pCairo);
        FontOptions pNowTargetOptions = OptionsOfTarget(pCairo);
        const bool bSameMatrix =
            now.xx == matrix.xx && now.yx == matrix.yx && now.xy == matrix.xy && now.yy == matrix.yy;
        if (bSameMatrix && cairo_font_options_equal(pNowOptions.get(), pOptions.get())
            && cairo_font_options_equal(pNowTargetOptions.get(), pTargetOptions.get()))
            return;
        pango_cairo_update_layout(pCairo, pLayout.get());
        pango_layout_get_pixel_extents(pLayout.get(), &ink, nullptr);
        matrix = now;
        pOptions = std::move(pNowOptions);
        pTargetOptions = std::move(pNowTargetOptions);
    }

    // Whether the ink, with a pixel to spare for antialiasing, stays inside the rectangle at (x, y).
    bool InkInside(int x, int y, const PixelRect& rect) const
    {
        return x + ink.x - 1 >= rect.x && y + ink.y - 1 >= rect.y && x + ink.x + ink.width + 1 <= rect.x + rect.width
            && y + ink.y + ink.height + 1 <= rect.y + rect.height;
    }

    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> pLayout;
    cairo_matrix_t matrix{};
    FontOptions pOptions;
    FontOptions pTargetOptions;
    PangoRectangle ink{};
};

namespace {

std::shared_ptr<CachedLayout> FindLayout(cairo_t* pCairo, CachedFont& cached, const wxString& line)
{
    std::string text = line.utf8_string();
    if (text.size() > kMaxCachedTextBytes)
        return std::make_shared<CachedLayout>(pCairo, cached.font.GetNativeFontInfo()->description, text);
    auto found = cached.layouts.find(text);
    if (found != cached.layouts.end()) {
        found->second->UpdateFor(pCairo);
        return found->second;
    }
    if (cached.layouts.size() >= CachedFont::kMaxTexts)
        cached.layouts.clear();
    auto pLayout = std::make_shared<CachedLayout>(pCairo, cached.font.GetNativeFontInfo()->description, text);
    return cached.layouts.emplace(std::move(text), std::move(pLayout)).first->second;
}

// Shows a line as wx does on GTK, through a pango layout on the context's cairo surface, but with
// the layout kept: shaping the text is most of what drawing it costs. Clipped only where its ink
// reaches the rectangle's edge. Other contexts, and text with a background of its own, go through wx.
void ShowLine(wxDC& dc, CachedFont* pCached, const wxString& line, int x, int y, const wxColour& color, bool bOpaque,
    const PixelRect& clip, std::optional<wxDCClipper>& clipper)
{
    cairo_t* pCairo = NativeCairo(dc);
    if (!pCached || bOpaque || !pCairo || !pCached->font.GetNativeFontInfo()) {
        if (!clipper)
            clipper.emplace(dc, wxRect(clip.x, clip.y, clip.width, clip.height));
        dc.DrawText(line, x, y);
        return;
    }
    const std::shared_ptr<CachedLayout> pLayout = FindLayout(pCairo, *pCached, line);
    if (!clipper && !pLayout->InkInside(x, y, clip))
        clipper.emplace(dc, wxRect(clip.x, clip.y, clip.width, clip.height));
    cairo_set_source_rgba(pCairo, color.Red() / 255.0, color.Green() / 255.0, color.Blue() / 255.0, color.Alpha() / 255.0);
    cairo_move_to(pCairo, x, y);
    pango_cairo_show_layout(pCairo, pLayout->pLayout.get());
}

} // namespace

int CDC::DrawText(LPCTSTR lpszString, int nCount, RECT* lpRect, UINT nFormat)
{
    if (!lpszString || !lpRect)
        return 0;
    const std::size_t length = nCount < 0 ? std::strlen(lpszString) : static_cast<std::size_t>(nCount);
    const bool bSingleLine = (nFormat & DT_SINGLELINE) != 0;
    const std::string_view bytes(lpszString, length);
    // Zero bytes are not shown: a text of nothing else draws nothing.
    if (bytes.find_first_not_of('\0') == std::string_view::npos || !m_pImpl->CanDraw())
        return 0;

    wxDC& dc = *m_pImpl->dc;
    if (m_pImpl->pCoverage)
        m_pImpl->pCoverage->FillUncovered(dc);
    CachedFont* pCached = UseSelectedFont(*m_pImpl);
    const wxColour foreground = ToWxColour(m_pImpl->textColor);
    if (dc.GetTextForeground() != foreground)
        dc.SetTextForeground(foreground);
    dc.SetTextBackground(ToWxColour(m_pImpl->bkColor));
    dc.SetBackgroundMode(m_pImpl->bkMode == OPAQUE ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);

    const int lineHeight = LineHeight(dc, pCached);
    const RECT& rc = *lpRect;
    int nLines = 0;
    const std::vector<std::string_view> lines =
        LinesThatReach(bytes, bSingleLine, (nFormat & DT_CENTER) != 0, rc, lineHeight, &nLines);
    const int textHeight = lineHeight * nLines;
    const PixelRect clip{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    if (clip.IsEmpty() || IsClippedAway(*m_pImpl, clip))
        return textHeight;

    // Vertical centring is for a single line only, as in GDI.
    int y = rc.top;
    if (bSingleLine && (nFormat & DT_VCENTER))
        y = (rc.top + rc.bottom - lineHeight) / 2;
    std::optional<wxDCClipper> clipper;
    for (std::string_view bytesOfLine : lines) {
        const wxString line = ToShownLine(bytesOfLine, bSingleLine);
        int x = rc.left;
        if (nFormat & DT_CENTER)
            x = (rc.left + rc.right - TextWidth(dc, pCached, line)) / 2;
        ShowLine(dc, pCached, line, x, y, foreground, m_pImpl->bkMode == OPAQUE, clip, clipper);
        y += lineHeight;
    }
    return textHeight;
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    if (!lpszString || !m_pImpl->CanDraw())
        return CSize();
    const std::size_t length = nCount < 0 ? std::strlen(lpszString) : static_cast<std::size_t>(nCount);
    wxDC& dc = *m_pImpl->dc;
    CachedFont* pCached = UseSelectedFont(*m_pImpl);
    const wxString line = ToShownLine(std::string_view(lpszString, length), true);
    return CSize(line.empty() ? 0 : TextWidth(dc, pCached, line), LineHeight(dc, pCached));
}
