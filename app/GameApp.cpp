// The one application object, constructed before the entry point runs.
#include "app/GameApp.h"

#include "app/CommandLine.h"
#include "app/GameDlg.h"
#include "app/Resource.h"
#include "cards/CardBoard.h"
#include "core/FileDialog.h"

#include <filesystem>
#include <iostream>
#include <system_error>

CGameApp theApp;

namespace {
// A folder of the installed tree, found from where the program is, so that any prefix works; empty
// when the program cannot tell where it is.
std::filesystem::path FromProgram(const char* pszRelative)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (program.parent_path() / pszRelative).lexically_normal();
}

// The installed sample word lists; none when the program runs from its build folder.
std::vector<CString> SamplePlaces()
{
    const std::filesystem::path samples = FromProgram(TWINFLIP_SAMPLES_FROM_PROGRAM);
    std::error_code error;
    if (samples.empty() || !std::filesystem::is_directory(samples, error))
        return {};
    return {CString(samples.string())};
}
} // namespace

CGameApp::CGameApp()
{
    m_pszAppID = TWINFLIP_APP_ID;
    // The build puts the catalogues at the same place from the program in its folder as installed.
    m_pszTextDomain = TWINFLIP_TEXT_DOMAIN;
    m_strLocaleDir = CString(FromProgram(TWINFLIP_LOCALE_FROM_PROGRAM).string());
    RegisterResources();
    CCardBoard::LoadFirstFrameFontsAhead();
}

std::optional<int> CGameApp::HandleCommandLine(int argc, char** argv)
{
    const std::size_t nArgs = argc > 1 ? static_cast<std::size_t>(argc - 1) : 0;
    std::string strWordFile;
    const std::optional<int> nExitCode =
        RunCommandLine(std::span<const char* const>(argv + 1, nArgs), std::cout, std::cerr, strWordFile);
    m_strNamedList = CString(strWordFile);
    return nExitCode;
}

BOOL CGameApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    CFileDialog::SetPlaces(SamplePlaces());

    {
        CGameDlg dlg;
        dlg.m_strNamedList = m_strNamedList;
        m_pMainWnd = &dlg;
        dlg.DoModal();
    }
    m_pMainWnd = nullptr;
    // The dialog has closed: end the program rather than start the application's message loop.
    return FALSE;
}
