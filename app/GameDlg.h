// CGameDlg: the game's one window. Its controls are hidden placeholders that lay out the screen the
// board draws; the handlers turn mouse input into board and worker operations, and keys into the
// same handlers (app/GameDlgKeys.cpp); a word file's load begins and ends in app/GameDlgLoad.cpp;
// the window menu's options and the list's turns that each game takes are in app/GameDlgOptions.cpp.
//
// Threads: every handler runs on the window's thread. The worker changes the board's cards and flags
// and asks for repaints (worker/GameThread.h); m_bInGame and m_bRunning are atomics; clicks reach the
// worker only through its locked queue and the status text only through GetStatusText. A word file
// is read on a loader thread (words/WordListLoader.h), which only posts IDM_WORD_LIST_LOADED back:
// the list changes on the window's thread, and while a load runs neither Read nor Start begins.
#pragma once

#include "app/GameOptions.h"
#include "app/ListTurns.h"
#include "cards/CardBoard.h"
#include "core/window/Dialog.h"
#include "worker/GameThread.h"
#include "words/WordListLoader.h"

class CGameDlg : public CDialog {
public:
    explicit CGameDlg(CWnd* pParent = nullptr);
    ~CGameDlg() override;

    BOOL OnInitDialog() override;
    // From the start of a word file's load until its words (or its failure) have reached the window.
    BOOL IsLoading() const { return m_loader.IsLoading(); }
    // Removes the cards, then ends the worker before the board and the window go.
    BOOL DestroyWindow() override;

    // Called on the window's thread after each paint of the board, with the status text it showed.
    // The program installs none; the end-to-end tests' build installs its probe before main runs.
    using PaintObserver = void (*)(CGameDlg& dlg, const CString& strStatus);
    static void SetPaintObserver(PaintObserver fnObserver) { s_fnPaintObserver = fnObserver; }

    // Ticks once a load has run for half a second, for the title line that says it is reading.
    static constexpr UINT_PTR kReadingTimer = 1;

    HICON m_hIcon;
    CCardBoard m_board;
    CGameThread m_worker;
    // The word list named on the command line, read once the window shows; empty for none.
    CString m_strNamedList;
    // The window menu's, read from the state file when the window opens.
    GameOptions m_options;
    CListTurns m_turns;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSysCommand(UINT nID, LPARAM lParam) override;
    void OnPaint() override;
    HCURSOR OnQueryDragIcon() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnStart();
    void OnStop();
    void OnRead();
    void OnLButtonDown(UINT nFlags, POINT point) override;
    void OnLButtonDblClk(UINT nFlags, POINT point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // The board takes the high-contrast look whenever the desktop asks for it.
    void OnSysColorChange() override;
    // The options are changed on the title screen only.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    void OnLButtonUp(UINT nFlags, POINT point) override;
    void OnMouseMove(UINT nFlags, POINT point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    std::vector<AccessibleItem> GetAccessibleItems() override;
    void OnAccessibleAction(const AccessibleAction& action) override;
    // On the title screen the first file dropped is read as Read reads it; during a game none is.
    void OnDropFiles(HDROP hDropInfo) override;

    // A test gives it a file that reads as slowly as it wants.
    CWordListLoader m_loader;

private:
    RECT GetPlaceholderRect(int nID) const;
    // Read's load, of the file the player picks or, with a path, of that file: begun here, ended by
    // OnWordListLoaded.
    void ReadWordList(const CString& strPath);
    void OnWordListLoaded();
    // The reading timer's tick: the title line names the file a load still reads.
    void ShowReading();
    void AnnounceWordList();
    // What a double-click and a release over the drawn buttons do, for the mouse and the keys alike;
    // only the mouse's own messages go on to the default handling.
    void DoubleClickAt(POINT point);
    void ReleaseAt(POINT point);
    // A press of an item as Return gives it: one of the two above at the item's centre.
    void Press(const AccessibleAction& action);
    void StartWorker();
    void AddOptionItems(CMenu* pSysMenu);
    // Whether the menu's items show the options as they are.
    void ShowOptions(CMenu* pSysMenu) const;
    void SetOption(UINT nID);
    // Once the game begun last is over: its misses go to the learner's place. Until a round the
    // player stopped has ended, it may still be judging a pair.
    void FinishGame();
    void KeepListPlace();
    // The title line as the list and its place now give it, and the strip repainted if it changed.
    void UpdateTitleLine();

    // A double-click counts for a game only when its first press came while that game ran, and it
    // presses a drawn button once: the release that ends it presses nothing.
    unsigned m_nGame = 0;             // the number of the game begun last
    unsigned m_nFirstPressGame = 0;   // the game running at the last plain press; 0 for none
    bool m_bDoubleClickRelease = false;
    // A game has begun whose end FinishGame has not yet seen; and the player stopped it.
    bool m_bGameToFinish = false;
    // The place a game's end moved, not written yet.
    bool m_bPlaceToKeep = false;
    bool m_bStoppedByPlayer = false;

    static inline PaintObserver s_fnPaintObserver = nullptr;
};
