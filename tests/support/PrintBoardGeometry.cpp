// Prints the main window's placeholders in dialog units as shell assignments (read_x=98 ...), for
// scripts that click on the real window.
#include "app/Resource.h"
#include "tests/support/BoardGeometry.h"

#include <cstdio>

int main()
{
    const struct {
        int nID;
        const char* pszName;
    } names[] = {{IDC_BOARD, "board"}, {IDC_TITLE, "title"}, {IDC_START, "start"}, {IDC_STOP, "stop"},
        {IDC_EXIT, "exit"}, {IDC_READ, "read"}};
    for (const DialogItemTemplate& item : MainDialogTemplate().items) {
        for (const auto& name : names) {
            if (name.nID == item.nID)
                std::printf("%s_x=%d %s_y=%d %s_cx=%d %s_cy=%d\n", name.pszName, item.x, name.pszName, item.y,
                    name.pszName, item.cx, name.pszName, item.cy);
        }
    }
    return 0;
}
