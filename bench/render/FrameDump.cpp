// Saves the title screen and the game screen (ten cards, one turned down) as PNG files to look at:
// frame_dump [directory], /tmp by default. Needs a display.
#include "tests/support/GameScene.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

namespace {

bool Save(CCardBoard& board, BOOL bInGame, const wxString& path)
{
    CFrameSurface window(CBoardLayout::Get().nClientWidth, CBoardLayout::Get().nClientHeight, RGB(240, 240, 240));
    board.m_bInGame = bInGame;
    board.Paint(window.GetDC(), "");
    return window.Snapshot().SaveFile(path, wxBITMAP_TYPE_PNG);
}

} // namespace

int main(int argc, char** argv)
{
    // wx owns the application object and deletes it in wxEntryCleanup.
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    wxInitAllImageHandlers();
    const wxString directory = argc > 1 ? wxString(argv[1]) : wxString("/tmp");
    int result = 0;
    {
        CCardBoard board;
        SetUpGameScene(board);
        if (CCard* pCard = board.m_cards.GetAt(3))
            pCard->m_bFaceUp = FALSE;
        board.m_bHoverStart = TRUE;
        for (const auto& [bInGame, name] : {std::pair{FALSE, "title.png"}, std::pair{TRUE, "game.png"}}) {
            const wxString path = directory + "/" + name;
            if (!Save(board, bInGame, path)) {
                std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(path.utf8_str()));
                result = 1;
            }
        }
        board.RemoveAllCards();
    }
    wxEntryCleanup();
    return result;
}
