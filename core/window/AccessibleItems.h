// Assistive technology's view of what a dialog draws itself: one ATK object per item the dialog
// describes (CDialog::GetAccessibleItems), children of the accessible of the dialog's client area,
// after its real children. Private to the window layer.
//
// Threads: the window's thread only, as ATK and the bridge are. Nothing is made until assistive
// technology first asks for the client area's accessible; until then every call here is a lookup
// of a missing pointer.
#pragma once

#include <wx/window.h>

class CDialogWindow;

// Makes wx's client-area widgets report the drawn items; once, after the first wx window exists and
// before anything asks for that window's accessible.
void AfxInstallAccessibleItems();
// pWindow's client area describes the items its dialog draws.
void AfxAttachAccessibleItems(CDialogWindow* pWindow);
// The window goes: its items report defunct and leave its accessible's children.
void AfxDetachAccessibleItems(CDialogWindow* pWindow);
// A repaint of pWindow was asked for: the items follow the dialog on a later turn of the loop.
void AfxAccessibleRepaintAsked(wxWindow* pWindow);
// A modal window or a window's menu opened or closed: the items tell whether they may be pressed.
void AfxAccessiblePressesMayHaveChanged();
