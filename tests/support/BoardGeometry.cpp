// The placeholders' rectangles and the client area from the main dialog's template, at given base units.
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

} // namespace

const DialogTemplate& MainDialogTemplate()
{
    static const DialogTemplate* const pDialog = [] {
        RegisterResources();
        return AfxFindDialogTemplate(IDD_TWINFLIP_DIALOG);
    }();
    if (!pDialog)
        throw std::logic_error("the main dialog's template is not registered");
    return *pDialog;
}

BoardGeometry ComputeBoardGeometry(DialogBaseUnits units)
{
    const DialogTemplate& dialog = MainDialogTemplate();
    return BoardGeometry{ItemRect(dialog, IDC_BOARD, units), ItemRect(dialog, IDC_TITLE, units),
        ItemRect(dialog, IDC_START, units), ItemRect(dialog, IDC_STOP, units), ItemRect(dialog, IDC_EXIT, units),
        ItemRect(dialog, IDC_READ, units), DialogUnitsToPixelsX(dialog.cx, units),
        DialogUnitsToPixelsY(dialog.cy, units), dialog.items};
}
