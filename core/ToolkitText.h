// Texts that the original platform's system supplies in the user's language (the system menu's Close,
// the file dialog's title), taken from GTK's own translations under the program's locale.
#pragma once

#include "core/String.h"

#include <string_view>

// A GTK label ("_Close") as a menu item's text, its mnemonic marked the platform's way ("&Close").
CString AfxToolkitMenuText(const char* pszGtkLabel);
// A GTK label as a title, without its mnemonic: "_Open" gives "Open", and "開く(_O)" gives "開く".
CString AfxToolkitTitleText(const char* pszGtkLabel);

// The conversions alone, on an already translated label.
CString MenuTextFromGtkLabel(std::string_view label);
CString TitleTextFromGtkLabel(std::string_view label);
