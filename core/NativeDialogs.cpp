// The native file chooser and message box, installed as the backends of the game's facades.
#include "core/NativeDialogs.h"

#include "core/FileDialog.h"
#include "core/MessageBox.h"
#include "core/TextCodec.h"
#include "core/WinApp.h"
#include "core/WxHandles.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <cctype>
#include <string>

namespace {
// "*.csv" becomes "*.[cC][sS][vV]": GTK's patterns are case-sensitive, Windows' are not.
std::string AnyCasePattern(const std::string& pattern)
{
    std::string result;
    for (unsigned char ch : pattern) {
        if (std::isalpha(ch)) {
            result += '[';
            result += static_cast<char>(std::tolower(ch));
            result += static_cast<char>(std::toupper(ch));
            result += ']';
        } else {
            result += static_cast<char>(ch);
        }
    }
    return result;
}

wxWindow* MainWindow()
{
    return AfxGetApp() ? AfxGetWxWindow(AfxGetApp()->m_pMainWnd) : nullptr;
}

std::optional<CString> ChooseFile(const CFileDialog::Request& request)
{
    long style = request.bOpenFileDialog ? wxFD_OPEN : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (request.dwFlags & OFN_FILEMUSTEXIST)
        style |= wxFD_FILE_MUST_EXIST;
    // A wildcard in the initial name is the platform's way of saying "show these"; GTK has no such field.
    const std::string& name = request.strFileName.GetStdString();
    const wxString defaultFile =
        name.find_first_of("*?") == std::string::npos ? wxString::FromUTF8(name.c_str()) : wxString();
    wxWindow* pParent = AfxGetWxWindow(request.pParentWnd);
    wxFileDialog dialog(pParent ? pParent : MainWindow(), wxString::FromUTF8(request.bOpenFileDialog ? "開く" : "名前を付けて保存"),
        wxString(), defaultFile, wxString::FromUTF8(FileDialogWildcard(request.strFilter).GetString()), style);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return CString(std::string(dialog.GetPath().fn_str()));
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
    CFileDialog::SetBackend(ChooseFile);
    AfxSetMessageBoxBackend(ShowMessageBox);
}

void AfxRemoveNativeDialogs()
{
    CFileDialog::SetBackend({});
    AfxSetMessageBoxBackend({});
}
