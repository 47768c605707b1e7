// The game's own messages in the player's language, from the program's gettext catalogues (po/).
// The texts the game's design fixes never come through here and read the same in every language:
// the buttons' labels, "Perfect!!" and "Finish!!", the About item and box, the file dialog's title
// and filters.
//
// Threads: the catalogues are bound once at start, before any other thread runs; after that any
// thread may translate.
#pragma once

#include "core/Types.h"

// The translation of pszMessage in the current locale (LC_MESSAGES), in UTF-8; pszMessage itself when
// there is none, or before AfxBindTranslations.
// A format given through it is still checked against its arguments.
LPCTSTR AfxTranslate(LPCTSTR pszMessage) __attribute__((format_arg(1)));

// Marks a message that is translated where it is used, not where it stands (gettext's N_).
#define AFX_TRANSLATABLE(text) text

// The catalogues of pszDomain are pszLocaleDir/LANG/LC_MESSAGES/pszDomain.mo.
void AfxBindTranslations(LPCTSTR pszDomain, LPCTSTR pszLocaleDir);
