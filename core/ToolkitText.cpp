// GTK's translations of its stock labels, and their mnemonics turned into the platform's.
#include "core/ToolkitText.h"

#include <libintl.h>

#include <string>

namespace {
// GTK 3's message catalogue; GTK binds it itself at start, only the codeset is made sure of here,
// so that a lookup before GTK starts, or under a locale in another encoding, still gives UTF-8.
constexpr const char* kGtkDomain = "gtk30";

const char* Translate(const char* pszGtkLabel)
{
    static const bool bBound = bind_textdomain_codeset(kGtkDomain, "UTF-8") != nullptr;
    static_cast<void>(bBound);
    return dgettext(kGtkDomain, pszGtkLabel);
}
} // namespace

// "__" is a literal underscore; '_' before a letter marks it; a literal '&' doubles, as the platform's
// menus read it.
CString MenuTextFromGtkLabel(std::string_view label)
{
    std::string text;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '_' && i + 1 < label.size()) {
            ++i;
            text += label[i] == '_' ? "_" : std::string("&") + label[i];
        } else if (label[i] == '&') {
            text += "&&";
        } else {
            text += label[i];
        }
    }
    return CString(text);
}

// Translations into Japanese, Chinese and Korean append the mnemonic as "(_O)"; a title drops it whole.
CString TitleTextFromGtkLabel(std::string_view label)
{
    std::string text(label);
    if (const std::size_t open = text.rfind("(_"); open != std::string::npos && open + 4 == text.size() && text.back() == ')')
        text.erase(open);
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 1 < text.size())
            ++i;
        result += text[i];
    }
    return CString(result);
}

CString AfxToolkitMenuText(const char* pszGtkLabel)
{
    return MenuTextFromGtkLabel(Translate(pszGtkLabel));
}

CString AfxToolkitTitleText(const char* pszGtkLabel)
{
    return TitleTextFromGtkLabel(Translate(pszGtkLabel));
}
