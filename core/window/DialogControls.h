// What a dialog template makes in wx: the dialog's font and its controls. Private to the window layer.
#pragma once

#include "core/DialogTemplate.h"
#include "core/DialogUnits.h"
#include "core/Rect.h"
#include "core/Types.h"
#include "core/window/Icon.h"

#include <wx/font.h>
#include <wx/string.h>
#include <wx/window.h>

// The game's texts are UTF-8 bytes; null is the empty text.
wxString WxTextFromBytes(LPCTSTR psz);

// As the drawing layer makes fonts: a whole em height in pixels, the template's face mapped.
wxFont MakeDialogFont(const DialogTemplate& dialogTemplate);

// The base units of a dialog of this template in its font, laid out as the measurer lays out text:
// those found while the program started (FindLettersMeasuredAhead), else measured now. The window
// measures itself so; a test's layout measured so is the window's.
DialogBaseUnits MeasureDialogBaseUnits(const DialogTemplate& dialogTemplate, const wxFont& font, const wxWindow& measurer);

// The control at rc in client pixels, shown and enabled as its style says; pParent owns it.
wxWindow* CreateDialogControl(wxWindow* pParent, const DialogItemTemplate& item, RECT rc);
