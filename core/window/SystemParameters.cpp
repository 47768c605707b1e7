// High contrast on GTK: the theme in use is HighContrast or HighContrastInverse (GTK_THEME, or the
// gtk-theme-name setting, which GNOME's switch sets too), or GNOME's own high-contrast key is on
// where its schema is installed. wx tells the windows of a change of theme; a change of the key
// this file tells them itself, the same way.
#include "core/window/SystemParameters.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/toplevel.h>

#include <string>
#include <string_view>

namespace {

constexpr const char* kA11yInterfaceSchema = "org.gnome.desktop.a11y.interface";
constexpr const char* kHighContrastKey = "high-contrast";

// GTK_THEME overrides the setting for this process, which then still names the desktop's theme.
std::string GetThemeInUse()
{
    const char* pszForced = g_getenv("GTK_THEME");
    if (pszForced && *pszForced) {
        const std::string_view forced(pszForced);
        return std::string(forced.substr(0, forced.find(':')));
    }
    GtkSettings* pSettings = gtk_settings_get_default();
    if (!pSettings)
        return {};
    gchar* pszName = nullptr;
    g_object_get(pSettings, "gtk-theme-name", &pszName, nullptr);
    std::string name = pszName ? pszName : "";
    g_free(pszName);
    return name;
}

void TellWindowsOfTheChange(GSettings*, gchar*, gpointer)
{
    for (wxWindow* pWindow : wxTopLevelWindows) {
        wxSysColourChangedEvent event;
        event.SetEventObject(pWindow);
        pWindow->HandleWindowEvent(event);
    }
}

// Made once and kept for the program's life, so that its changes keep coming. GSettings aborts the
// program for a schema that is not installed: it is looked up first.
GSettings* GetA11yInterfaceSettings()
{
    static GSettings* const pSettings = []() -> GSettings* {
        GSettingsSchemaSource* pSource = g_settings_schema_source_get_default();
        GSettingsSchema* pSchema = pSource ? g_settings_schema_source_lookup(pSource, kA11yInterfaceSchema, TRUE) : nullptr;
        if (!pSchema)
            return nullptr;
        GSettings* pMade = nullptr;
        if (g_settings_schema_has_key(pSchema, kHighContrastKey)) {
            pMade = g_settings_new_full(pSchema, nullptr, nullptr);
            g_signal_connect(pMade, "changed::high-contrast", G_CALLBACK(TellWindowsOfTheChange), nullptr);
        }
        g_settings_schema_unref(pSchema);
        return pMade;
    }();
    return pSettings;
}

bool IsHighContrastOn()
{
    const std::string theme = GetThemeInUse();
    if (theme == "HighContrast" || theme == "HighContrastInverse")
        return true;
    GSettings* pSettings = GetA11yInterfaceSettings();
    return pSettings && g_settings_get_boolean(pSettings, kHighContrastKey);
}

} // namespace

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT)
{
    if (uiAction != SPI_GETHIGHCONTRAST || !pvParam)
        return FALSE;
    auto* pHighContrast = static_cast<HIGHCONTRAST*>(pvParam);
    pHighContrast->dwFlags = IsHighContrastOn() ? HCF_HIGHCONTRASTON : 0;
    pHighContrast->lpszDefaultScheme = nullptr;
    return TRUE;
}
