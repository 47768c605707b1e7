// What a dialog template makes in wx: the dialog's font and its controls. Private to the window layer.
#pragma once

#include "core/DialogTemplate.h"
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

// The control at rc in client pixels, shown and enabled as its style says; pParent owns it.
wxWindow* CreateDialogControl(wxWindow* pParent, const DialogItemTemplate& item, RECT rc);
