// The dialog's font and controls as its template gives them.
#include "core/window/DialogControls.h"

#include "core/DialogUnits.h"
#include "core/draw/DcWx.h"
#include "core/draw/WxHandles.h"
#include "core/window/Icon.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

wxString WxTextFromBytes(LPCTSTR psz)
{
    return wxString::FromUTF8(psz ? psz : "");
}

wxFont MakeDialogFont(const DialogTemplate& dialogTemplate)
{
    const long pixels = PointSizeToPixels(dialogTemplate.nPointSize * 10, TextPixelsPerInch());
    return MakeWxFont(pixels > 0 ? pixels : 12, dialogTemplate.pszFaceName);
}

DialogBaseUnits MeasureDialogBaseUnits(const DialogTemplate& dialogTemplate, const wxFont& font, const wxWindow& measurer)
{
    int nLettersWidth = 0;
    int nHeight = 0;
    if (!FindLettersMeasuredAhead(dialogTemplate.nPointSize * 10, dialogTemplate.pszFaceName, &nLettersWidth, &nHeight))
        measurer.GetTextExtent(kBaseUnitLetters, &nLettersWidth, &nHeight, nullptr, nullptr, &font);
    return BaseUnitsFromFont(nLettersWidth, nHeight);
}

wxWindow* CreateDialogControl(wxWindow* pParent, const DialogItemTemplate& item, RECT rc)
{
    const wxPoint position(rc.left, rc.top);
    const wxSize size(rc.right - rc.left, rc.bottom - rc.top);
    // Created with new, as wx wants: the parent owns its children and destroys them with itself.
    wxWindow* pWindow = nullptr;
    switch (item.kind) {
    case DialogItemKind::PushButton: {
        auto* pButton = new wxButton(pParent, item.nID, WxTextFromBytes(item.pszText), position, size);
        if (item.dwStyle & BS_DEFPUSHBUTTON)
            pButton->SetDefault();
        pWindow = pButton;
        break;
    }
    case DialogItemKind::Static: {
        long style = wxST_NO_AUTORESIZE;
        if (item.dwStyle & SS_SUNKEN)
            style |= wxBORDER_SUNKEN;
        else if (item.dwStyle & WS_BORDER)
            style |= wxBORDER_SIMPLE;
        auto* pText = new wxStaticText(pParent, item.nID, wxString(), position, size, style);
        if (item.dwStyle & SS_NOPREFIX)
            pText->SetLabelText(WxTextFromBytes(item.pszText));
        else
            pText->SetLabel(WxTextFromBytes(item.pszText));
        pWindow = pText;
        break;
    }
    case DialogItemKind::Icon: {
        // An icon control takes the size of its picture, whatever the template says.
        wxBitmap bitmap;
        if (HICON hIcon = AfxLoadIcon(item.nIconID))
            bitmap = wxBitmap(hIcon->bundle.GetIcon(wxSize(kLargeIconSize, kLargeIconSize)));
        pWindow = new wxStaticBitmap(pParent, item.nID, bitmap, position, wxSize(kLargeIconSize, kLargeIconSize));
        break;
    }
    }
    pWindow->Enable(!(item.dwStyle & WS_DISABLED));
    pWindow->Show((item.dwStyle & WS_VISIBLE) != 0);
    return pWindow;
}
