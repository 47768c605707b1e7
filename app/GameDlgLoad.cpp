// The main dialog's word-file loads: begun on the window's thread, read on the loader's, ended back
// on the window's thread by the command the loader posts; the title line says what a slow one reads.
#include "app/GameDlg.h"

#include "app/Resource.h"
#include "core/File.h"
#include "core/MessageBox.h"
#include "core/Translate.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>

namespace {
// A load that lasts longer than this says on the title screen that it is reading.
constexpr UINT kReadingShownAfterMs = 500;
constexpr int kLoadTakenAtOnceMs = 50;
} // namespace

void CGameDlg::ReadWordList(const CString& strPath)
{
    // A load never meets a deal: the word list is loaded only while no worker thread exists, and
    // none starts until the load has ended. Read belongs to the title screen, where a thread can only
    // be ending, so it is stopped and joined.
    if (m_board.m_bInGame || m_loader.IsLoading())
        return;
    m_worker.StopAndWait();
    FinishGame();
    const std::optional<CString> path = strPath.IsEmpty() ? CWordList::ChooseWordFile(CString()) : strPath;
    if (!path)
        return;
    m_loader.Begin(*path, 0, this, IDM_WORD_LIST_LOADED);
    // A load that is over within a moment (any local list) is taken at once, as if it had run here:
    // a press right after the chooser closes finds the words in. Only a slower one leaves the window
    // free meanwhile, within the time a hover may take.
    if (m_loader.WaitUntilDone(std::chrono::milliseconds(kLoadTakenAtOnceMs))) {
        OnWordListLoaded();
        return;
    }
    SetTimer(kReadingTimer, kReadingShownAfterMs, nullptr);
}

void CGameDlg::OnWordListLoaded()
{
    // The command of a load already taken comes all the same.
    if (!m_loader.IsLoading() || !m_loader.IsDone())
        return;
    KillTimer(kReadingTimer);
    // Painted again whether the line showed or not, so that whatever follows the screen (a screen
    // reader, a test's probe) hears that the load is over; a failed load gives back the list's line.
    m_board.SetTitleLine(m_turns.GetTitleLine());
    const RECT rcLine = m_board.GetTitleLineRect();
    InvalidateRect(&rcLine, TRUE);
    // Unlike the rest of the game, a file that cannot be read is reported: the list stays as it was,
    // and the player sees which file failed and why. Nothing a load throws may end the program.
    try {
        CWordList* pList = m_board.GetWordList();
        pList->Replace(m_loader.TakeResult());
        m_turns.ListLoaded(pList->m_strPath, *pList);
        UpdateTitleLine();
        AnnounceWordList();
    } catch (const CFileException& e) {
        AfxMessageBox(e.GetErrorMessage(), MB_ICONEXCLAMATION);
    } catch (const std::exception& e) {
        AfxMessageBox(e.what(), MB_ICONEXCLAMATION);
    }
}

// The reading timer is killed when the load ends, not here: a timer is not deleted inside its own tick.
void CGameDlg::ShowReading()
{
    CString strLine;
    if (m_loader.IsLoading()) {
        strLine.Format(AfxTranslate("Reading %s…"),
            std::filesystem::path(m_loader.GetPath().GetStdString()).filename().string().c_str());
    } else {
        strLine = m_turns.GetTitleLine();
    }
    if (m_board.GetTitleLine() == strLine)
        return;
    m_board.SetTitleLine(strLine);
    const RECT rcLine = m_board.GetTitleLineRect();
    InvalidateRect(&rcLine, TRUE);
}
