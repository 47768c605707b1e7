// The placeholders' rectangles from the main dialog's template, at the base units of a 96-dpi screen.
#include "tests/support/BoardGeometry.h"

#include "app/Resource.h"
#include "core/DialogUnits.h"

#include <stdexcept>
#include <string>

namespace {
// 1.5 pixels a unit: horizontal units are a quarter of cx, vertical ones an eighth of cy.
constexpr DialogBaseUnits k96DpiUnits{6, 12};

RECT ItemRect(const DialogTemplate& dialog, int nID)
{
    for (const DialogItemTemplate& item : dialog.items) {
        if (item.nID == nID)
            return DialogItemRect(item.x, item.y, item.cx, item.cy, k96DpiUnits);
    }
    throw std::logic_error("the main dialog has no placeholder " + std::to_string(nID));
}

BoardGeometry Compute()
{
    RegisterResources();
    const DialogTemplate* pDialog = AfxFindDialogTemplate(IDD_TWINFLIP_DIALOG);
    if (!pDialog)
        throw std::logic_error("the main dialog's template is not registered");
    return BoardGeometry{ItemRect(*pDialog, IDC_BOARD), ItemRect(*pDialog, IDC_TITLE), ItemRect(*pDialog, IDC_START),
        ItemRect(*pDialog, IDC_STOP), ItemRect(*pDialog, IDC_EXIT), ItemRect(*pDialog, IDC_READ), pDialog->items};
}
} // namespace

const BoardGeometry& GetBoardGeometry()
{
    static const BoardGeometry geometry = Compute();
    return geometry;
}
