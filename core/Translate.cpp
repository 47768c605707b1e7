// glibc's gettext, one text domain of the program's own, always handed out in UTF-8 as our CString
// shows it.
#include "core/Translate.h"

#include <libintl.h>

#include <string>

namespace {
// Written once at start, before any other thread; read on any thread after.
std::string& Domain()
{
    static std::string domain;
    return domain;
}
} // namespace

LPCTSTR AfxTranslate(LPCTSTR pszMessage)
{
    const std::string& domain = Domain();
    if (domain.empty() || !pszMessage || !*pszMessage)
        return pszMessage;
    return dgettext(domain.c_str(), pszMessage);
}

void AfxBindTranslations(LPCTSTR pszDomain, LPCTSTR pszLocaleDir)
{
    bindtextdomain(pszDomain, pszLocaleDir);
    bind_textdomain_codeset(pszDomain, "UTF-8");
    Domain() = pszDomain;
}
