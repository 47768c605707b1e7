// The main dialog's learner's options: the window menu's items for them, their commands, and the
// turns of the list loaded that each game takes and ends.
#include "app/GameDlg.h"

#include "app/Resource.h"
#include "core/Translate.h"

#include <utility>

namespace {
struct PreviewItem {
    UINT nID;
    int nSeconds;
    LPCTSTR pszText;
};
constexpr PreviewItem kPreviewItems[] = {
    {IDM_PREVIEW_3, GameOptions::kPreviewSeconds[0], AFX_TRANSLATABLE("Preview 3 seconds")},
    {IDM_PREVIEW_10, GameOptions::kPreviewSeconds[1], AFX_TRANSLATABLE("Preview 10 seconds")},
    {IDM_PREVIEW_30, GameOptions::kPreviewSeconds[2], AFX_TRANSLATABLE("Preview 30 seconds")},
};
constexpr LPCTSTR kEveryRowText = AFX_TRANSLATABLE("Deal every row in turn");
} // namespace

// Above the About item, the last: the option, then the preview's lengths, each group on its own.
void CGameDlg::AddOptionItems(CMenu* pSysMenu)
{
    pSysMenu->InsertMenu(IDM_ABOUTBOX, MF_STRING, IDM_EVERY_ROW, AfxTranslate(kEveryRowText));
    pSysMenu->InsertMenu(IDM_ABOUTBOX, MF_SEPARATOR);
    for (const PreviewItem& item : kPreviewItems)
        pSysMenu->InsertMenu(IDM_ABOUTBOX, MF_STRING, item.nID, AfxTranslate(item.pszText));
    pSysMenu->InsertMenu(IDM_ABOUTBOX, MF_SEPARATOR);
    ShowOptions(pSysMenu);
}

void CGameDlg::ShowOptions(CMenu* pSysMenu) const
{
    pSysMenu->CheckMenuItem(IDM_EVERY_ROW, m_options.bEveryRow ? MF_CHECKED : MF_UNCHECKED);
    for (const PreviewItem& item : kPreviewItems) {
        if (item.nSeconds == m_options.nPreviewSeconds)
            pSysMenu->CheckMenuRadioItem(IDM_PREVIEW_3, IDM_PREVIEW_30, item.nID, MF_BYCOMMAND);
    }
    const UINT nEnable = m_board.m_bInGame ? MF_GRAYED : MF_ENABLED;
    pSysMenu->EnableMenuItem(IDM_EVERY_ROW, nEnable);
    for (const PreviewItem& item : kPreviewItems)
        pSysMenu->EnableMenuItem(item.nID, nEnable);
}

void CGameDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu && pPopupMenu)
        ShowOptions(pPopupMenu);
}

// The menu greys them during a game; a command that comes then all the same changes nothing.
void CGameDlg::SetOption(UINT nID)
{
    if (m_board.m_bInGame)
        return;
    if (nID == IDM_EVERY_ROW) {
        m_options.bEveryRow = !m_options.bEveryRow;
        m_turns.SetEveryRow(m_options.bEveryRow);
        WriteEveryRow(m_options.bEveryRow);
        UpdateTitleLine();
    }
    for (const PreviewItem& item : kPreviewItems) {
        if (item.nID == nID) {
            m_options.nPreviewSeconds = item.nSeconds;
            WritePreviewSeconds(item.nSeconds);
        }
    }
    if (CMenu* pSysMenu = GetSystemMenu(FALSE))
        ShowOptions(pSysMenu);
}

void CGameDlg::FinishGame()
{
    if (!m_bGameToFinish || m_board.m_bInGame || (m_bStoppedByPlayer && m_worker.m_bRunning == 1))
        return;
    m_bGameToFinish = false;
    // Seen by the frame that brings the title screen back: the file is written after the paint.
    if (m_turns.EndGame(m_worker.GetMissedPairs())) {
        m_bPlaceToKeep = true;
        PostMessage(WM_COMMAND, IDM_KEEP_LIST_PLACE);
    }
    UpdateTitleLine();
}

void CGameDlg::KeepListPlace()
{
    if (std::exchange(m_bPlaceToKeep, false))
        m_turns.Keep();
}

void CGameDlg::UpdateTitleLine()
{
    const CString strLine = m_turns.GetTitleLine();
    if (strLine == m_board.GetTitleLine())
        return;
    m_board.SetTitleLine(strLine);
    const RECT rcLine = m_board.GetTitleLineRect();
    InvalidateRect(&rcLine, TRUE);
}
