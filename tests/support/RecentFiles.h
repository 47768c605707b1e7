// What the desktop's recent files hold for the game: read with GLib, as a desktop reads them.
#pragma once

#include <glib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace xsession {

// The recent files' command that program wrote for a URI in the desktop's recent files (xbel),
// split as a desktop splits it; empty until GTK has written the entry and the program has given it
// its own command.
inline std::vector<std::string> RecentFilesCommand(
    const std::filesystem::path& xbel, const std::string& uri, const std::filesystem::path& program)
{
    GBookmarkFile* pBookmarks = g_bookmark_file_new();
    gchar* pszExec = nullptr;
    if (g_bookmark_file_load_from_file(pBookmarks, xbel.c_str(), nullptr)) {
        gsize nApps = 0;
        gchar** ppszApps = g_bookmark_file_get_applications(pBookmarks, uri.c_str(), &nApps, nullptr);
        if (nApps == 1)
            g_bookmark_file_get_application_info(pBookmarks, uri.c_str(), ppszApps[0], &pszExec, nullptr, nullptr, nullptr);
        g_strfreev(ppszApps);
    }
    g_bookmark_file_free(pBookmarks);
    std::vector<std::string> command;
    gint nArgs = 0;
    gchar** ppszArgs = nullptr;
    if (pszExec && g_shell_parse_argv(pszExec, &nArgs, &ppszArgs, nullptr)) {
        command.assign(ppszArgs, ppszArgs + nArgs);
        g_strfreev(ppszArgs);
    }
    g_free(pszExec);
    if (command.empty() || command[0] != std::filesystem::canonical(program).string())
        command.clear();
    return command;
}

} // namespace xsession
