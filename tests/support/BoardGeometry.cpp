// The placeholders' rectangles from the main dialog's template, at the base units of a 96-dpi screen.
#include "tests/support/BoardGeometry.h"

#include "app/Resource.h"

#include <stdexcept>
#include <string>

namespace {
RECT ItemRect(const DialogTemplate& dialog, int nID, DialogBaseUnits units)
{
    for (const DialogItemTemplate& item : dialog.items) {
        if (item.nID == nID)
            return DialogItemRect(item.x, item.y, item.cx, item.cy, units);
    }
    throw std::logic_error("the main dialog has no placeholder " + std::to_string(nID));
}

const DialogTemplate& MainDialog()
{
    static const DialogTemplate* const pDialog = [] {
        RegisterResources();
        return AfxFindDialogTemplate(IDD_TWINFLIP_DIALOG);
    }();
    if (!pDialog)
        throw std::logic_error("the main dialog's template is not registered");
    return *pDialog;
}
} // namespace

BoardGeometry ComputeBoardGeometry(DialogBaseUnits units)
{
    const DialogTemplate& dialog = MainDialog();
    return BoardGeometry{ItemRect(dialog, IDC_BOARD, units), ItemRect(dialog, IDC_TITLE, units),
        ItemRect(dialog, IDC_START, units), ItemRect(dialog, IDC_STOP, units), ItemRect(dialog, IDC_EXIT, units),
        ItemRect(dialog, IDC_READ, units), dialog.items};
}

const BoardGeometry& GetBoardGeometry()
{
    static const BoardGeometry geometry = ComputeBoardGeometry(k96DpiBaseUnits);
    return geometry;
}
