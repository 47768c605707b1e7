// The main dialog's start-up, painting and input handling.
#include "app/GameDlg.h"

#include "app/AboutDlg.h"
#include "app/Resource.h"
#include "core/draw/Dc.h"
#include "core/MessageBox.h"
#include "core/Thread.h"
#include "core/window/SystemParameters.h"
#include "core/window/WinApp.h"
#include "render/Announcements.h"

#include <array>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

namespace {
constexpr UINT_PTR kControlsTimer = 0;
constexpr UINT kControlsPeriodMs = 500;
constexpr DWORD kMsPerSecond = 1000;

BOOL IsHighContrastOn()
{
    HIGHCONTRAST highContrast{sizeof(HIGHCONTRAST), 0, nullptr};
    return SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof(HIGHCONTRAST), &highContrast, 0) &&
           (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
} // namespace

CGameDlg::CGameDlg(CWnd* pParent) : CDialog(IDD_TWINFLIP_DIALOG, pParent)
{
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

CGameDlg::~CGameDlg() = default;

void CGameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CGameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    m_options = ReadGameOptions();
    m_turns.SetEveryRow(m_options.bEveryRow);
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
        AddOptionItems(pSysMenu);
    }

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_board.SetBoardRect(GetPlaceholderRect(IDC_BOARD));
    m_board.m_rcStart = GetPlaceholderRect(IDC_START);
    m_board.m_rcStop = GetPlaceholderRect(IDC_STOP);
    m_board.m_rcExit = GetPlaceholderRect(IDC_EXIT);
    m_board.m_rcRead = GetPlaceholderRect(IDC_READ);
    m_board.m_rcTitle = GetPlaceholderRect(IDC_TITLE);
    m_board.SetTitle("Twinflip");
    m_board.m_bHighContrast = IsHighContrastOn();

    m_worker.SetOwner(this);
    m_worker.m_pBoard = &m_board;

    SetTimer(kControlsTimer, kControlsPeriodMs, nullptr);
    DragAcceptFiles(TRUE);
    // Once the title screen shows, so that a refusal's box comes over it.
    if (!m_strNamedList.IsEmpty())
        PostMessage(WM_COMMAND, IDM_READ_NAMED_LIST);
    return TRUE;
}

RECT CGameDlg::GetPlaceholderRect(int nID) const
{
    RECT rect;
    if (CWnd* pItem = GetDlgItem(nID)) {
        pItem->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CGameDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    switch (nID & 0xFFF0) {
    case IDM_ABOUTBOX: {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        break;
    }
    case IDM_EVERY_ROW:
    case IDM_PREVIEW_3:
    case IDM_PREVIEW_10:
    case IDM_PREVIEW_30:
        SetOption(nID & 0xFFF0);
        break;
    default:
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CGameDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT rect;
        GetClientRect(&rect);
        const int x = (rect.right - rect.left - cxIcon + 1) / 2;
        const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
        return;
    }
    // The frame that brings the title screen back tells already where the next deal starts.
    FinishGame();
    CPaintDC dc(this);
    const CString strStatus = m_worker.GetStatusText();
    m_board.Paint(&dc, strStatus);
    if (s_fnPaintObserver)
        s_fnPaintObserver(*this, strStatus);
    Default();
}

void CGameDlg::OnSysColorChange()
{
    const BOOL bHighContrast = IsHighContrastOn();
    if (bHighContrast != m_board.m_bHighContrast) {
        m_board.m_bHighContrast = bHighContrast;
        InvalidateRect(nullptr, FALSE);
    }
    CDialog::OnSysColorChange();
}

HCURSOR CGameDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

BOOL CGameDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case IDC_START:
        OnStart();
        return TRUE;
    case IDC_STOP:
        OnStop();
        return TRUE;
    case IDC_READ:
        OnRead();
        return TRUE;
    case IDM_READ_NAMED_LIST:
        ReadWordList(m_strNamedList);
        return TRUE;
    case IDM_WORD_LIST_LOADED:
        OnWordListLoaded();
        return TRUE;
    case IDM_KEEP_LIST_PLACE:
        KeepListPlace();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CGameDlg::OnStart()
{
    if (!m_loader.IsLoading())
        StartWorker();
}

// The deal's rows and the preview are the worker's to read from the Start on: they are set while no
// thread of it exists.
void CGameDlg::StartWorker()
{
    m_worker.StopAndWait();
    FinishGame();
    m_board.SetDealRows(m_turns.StartGame());
    m_worker.m_dwPreviewMs = static_cast<DWORD>(m_options.nPreviewSeconds) * kMsPerSecond;
    m_worker.m_nMissedPairs = 0;
    m_bGameToFinish = true;
    m_bStoppedByPlayer = false;
    ++m_nGame;
    m_worker.Start();
}

void CGameDlg::OnStop()
{
    m_bStoppedByPlayer = true;
    m_worker.RequestStop();
}

void CGameDlg::OnRead()
{
    ReadWordList(CString());
}

// A screen reader hears which list is loaded; the repaint carries it to the reader.
void CGameDlg::AnnounceWordList()
{
    const CWordList* pList = m_board.GetWordList();
    const std::string_view path = pList->m_strPath.GetView();
    const std::size_t nSlash = path.find_last_of('/');
    const CString strName(nSlash == std::string_view::npos ? path : path.substr(nSlash + 1));
    m_board.Announce(FALSE, WordListAnnouncement(strName, pList->GetCount()));
    InvalidateRect(nullptr, FALSE);
}

void CGameDlg::OnLButtonDown(UINT, POINT)
{
    m_nFirstPressGame = m_worker.m_bRunning == 1 ? m_nGame : 0;
    m_bDoubleClickRelease = false;
    Default();
}

void CGameDlg::OnDropFiles(HDROP hDropInfo)
{
    const UINT nLength = DragQueryFile(hDropInfo, 0, nullptr, 0);
    if (!m_board.m_bInGame && nLength > 0) {
        std::vector<char> path(nLength + 1);
        DragQueryFile(hDropInfo, 0, path.data(), nLength + 1);
        ReadWordList(CString(path.data()));
    }
    DragFinish(hDropInfo);
}

void CGameDlg::OnLButtonDblClk(UINT, POINT point)
{
    // The second press of a double-click on Start comes once the game it began runs: not for it.
    if (m_nFirstPressGame != 0 && m_nFirstPressGame == m_nGame)
        DoubleClickAt(point);
    m_bDoubleClickRelease = true;
    Default();
}

void CGameDlg::DoubleClickAt(POINT point)
{
    if (m_worker.m_bRunning == 1)
        m_worker.AddClick(point.x, point.y);
}

void CGameDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kControlsTimer) {
        m_worker.UpdateControls();
        FinishGame();
    }
    if (nIDEvent == kReadingTimer)
        ShowReading();
    Default();
}

void CGameDlg::OnLButtonUp(UINT, POINT point)
{
    if (!std::exchange(m_bDoubleClickRelease, false))
        ReleaseAt(point);
    Default();
}

void CGameDlg::ReleaseAt(POINT point)
{
    if (!m_board.m_bInGame) {
        if (m_board.PtInStart(point) && !m_loader.IsLoading()) {
            // The stopped game's thread ends first, so that nothing of it reaches the new game's
            // screen: neither its end of game nor, before the new deal, its cards.
            m_worker.StopAndWait();
            m_board.RemoveAllCards();
            m_board.m_bInGame = 1;
            InvalidateRect(nullptr, TRUE);
            StartWorker();
        } else if (m_board.PtInRead(point)) {
            OnRead();
        } else if (m_board.PtInExit(point)) {
            OnOK();
        }
    } else if (m_board.PtInStop(point)) {
        m_board.m_bInGame = FALSE;
        InvalidateRect(nullptr, TRUE);
        OnStop();
    }
}

// Only a change of hover changes a pixel; the worker asks for its own repaints.
void CGameDlg::OnMouseMove(UINT, POINT point)
{
    const auto hover = [this] {
        return std::array<BOOL, 4>{
            m_board.m_bHoverStart, m_board.m_bHoverStop, m_board.m_bHoverExit, m_board.m_bHoverRead};
    };
    const std::array<BOOL, 4> before = hover();
    m_board.UpdateHover(point);
    // The keyboard's ring goes as soon as the mouse is used again.
    const BOOL bRingHidden = m_board.m_focus.MouseMovedTo(point);
    if (bRingHidden) {
        InvalidateRect(nullptr, FALSE);
    } else {
        // A hover shows inside its button only: the rest of the window need not be painted again.
        const std::array<BOOL, 4> after = hover();
        const std::array<const RECT*, 4> buttons{&m_board.m_rcStart, &m_board.m_rcStop, &m_board.m_rcExit, &m_board.m_rcRead};
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (after[i] != before[i])
                InvalidateRect(buttons[i], FALSE);
        }
    }
    Default();
}

BOOL CGameDlg::DestroyWindow()
{
    m_board.RemoveAllCards();
    m_worker.RequestStop();
    // The round may be inside one of its sleeps; with the window gone the program is ending, so it
    // need not sleep on.
    if (m_hWnd)
        AfxSignalProgramEnding();
    m_worker.WaitForEnd();
    // The last game's misses are kept for the next run, whichever way it ended.
    if (std::exchange(m_bGameToFinish, false) && m_turns.EndGame(m_worker.GetMissedPairs()))
        m_bPlaceToKeep = true;
    KeepListPlace();
    return CDialog::DestroyWindow();
}
