// The native file chooser and message box, installed as the backends of the game's facades.
#include "core/window/NativeDialogs.h"

#include "core/DialogServices.h"
#include "core/StateFile.h"
#include "core/TextCodec.h"
#include "core/ToolkitText.h"
#include "core/window/WinApp.h"
#include "core/draw/WxHandles.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace {
// The share of the screen's work area the chooser may take, so that its buttons stay on the screen.
constexpr double kChooserScreenShare = 0.9;

// "*.csv" becomes "*.[cC][sS][vV]": GTK's patterns are case-sensitive, Windows' are not. "*.*" is every
// file on Windows, also one without a dot, and GTK takes it literally. ASCII only, whatever the locale.
std::string AnyCasePattern(const std::string& pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string result;
    for (char ch : pattern) {
        const char lower = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        if (lower >= 'a' && lower <= 'z') {
            result += '[';
            result += lower;
            result += static_cast<char>(lower - 'a' + 'A');
            result += ']';
        } else {
            result += ch;
        }
    }
    return result;
}

wxWindow* MainWindow()
{
    return AfxGetApp() ? AfxGetWxWindow(AfxGetApp()->m_pMainWnd) : nullptr;
}

// GTK sizes its chooser by its font and by what it saved last time, not by the screen; the window may
// grow no larger than most of the work area of the screen it opens on.
void FitToScreen(wxFileDialog& dialog, wxWindow* pParent)
{
    const int nDisplay = pParent ? wxDisplay::GetFromWindow(pParent) : wxNOT_FOUND;
    const wxRect area = wxDisplay(nDisplay == wxNOT_FOUND ? 0U : static_cast<unsigned>(nDisplay)).GetClientArea();
    GdkGeometry geometry{};
    geometry.max_width = static_cast<int>(area.width * kChooserScreenShare);
    geometry.max_height = static_cast<int>(area.height * kChooserScreenShare);
    gtk_window_set_geometry_hints(reinterpret_cast<GtkWindow*>(dialog.GetHandle()), nullptr, &geometry, GDK_HINT_MAX_SIZE);
}

// GTK records each file chosen in the desktop's recent files with the command "PROGRAM-NAME %u", and
// the program name is the desktop id, which is no command. Once GTK has added the entry (it does so
// later, after asking the file's type) the entry gets the program's own path instead.
class CRecentFileCommand {
public:
    static CRecentFileCommand& Get()
    {
        static CRecentFileCommand command;
        return command;
    }

    void Watch(const std::string& path)
    {
        gchar* pszUri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        if (!pszUri)
            return;
        m_uris.insert(pszUri);
        g_free(pszUri);
        if (!m_pManager) {
            m_pManager = gtk_recent_manager_get_default();
            g_signal_connect(m_pManager, "changed", G_CALLBACK(OnChanged), this);
        }
        Correct();
    }

private:
    CRecentFileCommand()
    {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            // GLib puts the URI in place of %u as it is, and a URI keeps an apostrophe as it is: in
            // double quotes it splits back whole, as it holds no quote, backslash or backquote.
            gchar* pszQuoted = g_shell_quote(program.c_str());
            m_strCommand = std::string(pszQuoted) + " \"%u\"";
            g_free(pszQuoted);
        }
    }

    static void OnChanged(GtkRecentManager*, gpointer pCommand)
    {
        static_cast<CRecentFileCommand*>(pCommand)->Correct();
    }

    // Adding an entry again replaces the command; the change it makes comes back here and finds it right.
    void Correct()
    {
        if (m_strCommand.empty() || m_bCorrecting)
            return;
        m_bCorrecting = true;
        const std::string gtkCommand = std::string(g_get_prgname()) + " ";
        for (const std::string& uri : m_uris) {
            GtkRecentInfo* pInfo = gtk_recent_manager_lookup_item(m_pManager, uri.c_str(), nullptr);
            if (!pInfo)
                continue;
            const gchar* pszExec = nullptr;
            guint nCount = 0;
            time_t stamp = 0;
            const char* pszName = g_get_application_name();
            if (gtk_recent_info_get_application_info(pInfo, pszName, &pszExec, &nCount, &stamp) && pszExec &&
                std::string_view(pszExec).starts_with(gtkCommand)) {
                GtkRecentData data{};
                data.mime_type = const_cast<gchar*>(gtk_recent_info_get_mime_type(pInfo));
                data.app_name = const_cast<gchar*>(pszName);
                data.app_exec = m_strCommand.data();
                gtk_recent_manager_add_full(m_pManager, uri.c_str(), &data);
            }
            gtk_recent_info_unref(pInfo);
        }
        m_bCorrecting = false;
    }

    GtkRecentManager* m_pManager = nullptr;
    std::string m_strCommand;
    // Chosen in this run; GTK may add any of them again.
    std::set<std::string> m_uris;
    bool m_bCorrecting = false;
};

std::optional<CString> ChooseFile(const CFileDialog::Request& request)
{
    std::unique_ptr<wxFileDialog> pDialog = CreateNativeFileDialog(request);
    if (pDialog->ShowModal() != wxID_OK)
        return std::nullopt;
    // The name as the file system has it, from GTK itself: wx's text of it is empty for a name that
    // is not UTF-8.
    gchar* pszPath = gtk_file_chooser_get_filename(reinterpret_cast<GtkFileChooser*>(pDialog->GetHandle()));
    if (!pszPath)
        return std::nullopt;
    const std::string path = pszPath;
    g_free(pszPath);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.is_absolute() && std::filesystem::is_directory(folder, error))
        AfxSetLastFolder(folder.string());
    CRecentFileCommand::Get().Watch(path);
    return CString(path);
}

int ShowMessageBox(const CString& strText, UINT nType)
{
    long style = wxOK | wxCENTRE;
    if ((nType & 0xF0) == MB_ICONERROR)
        style |= wxICON_ERROR;
    else if ((nType & 0xF0) == MB_ICONEXCLAMATION)
        style |= wxICON_EXCLAMATION;
    wxMessageDialog box(MainWindow(), wxString::FromUTF8(ReplaceInvalidUtf8(strText.GetStdString()).c_str()),
        "Twinflip", style);
    box.ShowModal();
    return IDOK;
}
} // namespace

std::unique_ptr<wxFileDialog> CreateNativeFileDialog(const CFileDialog::Request& request)
{
    long style = request.bOpenFileDialog ? wxFD_OPEN : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (request.dwFlags & OFN_FILEMUSTEXIST)
        style |= wxFD_FILE_MUST_EXIST;
    // A wildcard in the initial name is the platform's way of saying "show these"; GTK has no such field.
    const std::string& name = request.strFileName.GetStdString();
    const wxString defaultFile =
        name.find_first_of("*?") == std::string::npos ? wxString::FromUTF8(name.c_str()) : wxString();
    wxWindow* pParent = AfxGetWxWindow(request.pParentWnd);
    if (!pParent)
        pParent = MainWindow();
    // The platform titles its dialog in the user's language; GTK's own words for it are its buttons'.
    const CString strTitle = AfxToolkitTitleText(request.bOpenFileDialog ? "_Open" : "_Save");
    auto pDialog = std::make_unique<wxFileDialog>(pParent, wxString::FromUTF8(strTitle.GetString()), wxString(),
        defaultFile, wxString::FromUTF8(FileDialogWildcard(request.strFilter).GetString()), style);
    auto* pChooser = reinterpret_cast<GtkFileChooser*>(pDialog->GetHandle());
    // Given to GTK as the file system has it: wx's text of a folder that is not UTF-8 is empty.
    const std::string folder = AfxGetLastFolder();
    if (!folder.empty())
        gtk_file_chooser_set_current_folder(pChooser, folder.c_str());
    for (const CString& strPlace : request.places)
        gtk_file_chooser_add_shortcut_folder(pChooser, strPlace.GetString(), nullptr);
    FitToScreen(*pDialog, pParent);
    return pDialog;
}

CString FileDialogWildcard(const CString& strFilter)
{
    std::string filter = strFilter.GetStdString();
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    // Every second field is a pattern list.
    std::string result;
    std::size_t start = 0;
    for (int nField = 0; start <= filter.size(); ++nField) {
        std::size_t end = filter.find('|', start);
        if (end == std::string::npos)
            end = filter.size();
        const std::string field = filter.substr(start, end - start);
        if (nField > 0)
            result += '|';
        result += nField % 2 ? AnyCasePattern(field) : field;
        start = end + 1;
    }
    return CString(result);
}

void AfxInstallNativeDialogs()
{
    AfxInstallDialogBackends({ChooseFile, ShowMessageBox});
}

void AfxRemoveNativeDialogs()
{
    AfxInstallDialogBackends({});
}
