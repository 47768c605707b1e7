// The floor for the start-up figure: the least a wxWidgets program does to paint one dialog of the
// game's size. On its first paint it creates the file TWINFLIP_TEST_PROBE names, as the game does.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>

#include <cstdio>
#include <cstdlib>

namespace {

class CMinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        wxDialog dialog(nullptr, wxID_ANY, "Twinflip", wxDefaultPosition, wxSize(523, 528));
        dialog.Bind(wxEVT_PAINT, [&dialog](wxPaintEvent&) {
            wxPaintDC dc(&dialog);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(12, 11, 495, 452);
            static bool bPainted = false;
            const char* pszPath = std::getenv("TWINFLIP_TEST_PROBE");
            if (!bPainted && pszPath) {
                bPainted = true;
                if (std::FILE* pFile = std::fopen(pszPath, "w"))
                    std::fclose(pFile);
            }
        });
        dialog.ShowModal();
        return false;
    }
};

} // namespace

wxIMPLEMENT_APP(CMinimalApp);
