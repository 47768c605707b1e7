// The program's icons: registered as XPM data (and PNG for the larger sizes), loaded once and kept until
// the program ends; the PNG pictures are decoded only when a window first asks for them.
#include "core/window/Icon.h"

#include "core/draw/WxHandles.h"

#include <wx/app.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <map>
#include <memory>
#include <mutex>

namespace {
struct IconPictures {
    const char* const* ppszLargeXpm;
    const char* const* ppszSmallXpm;
    std::span<const IconPng> morePngs;
};

struct IconTable {
    std::mutex mutex;
    std::map<UINT, IconPictures> pictures;
    std::map<UINT, std::unique_ptr<HICON__>> loaded;
};

IconTable& GetIconTable()
{
    static IconTable table;
    return table;
}

void AddPngPicture(wxIconBundle& bundle, const IconPng& png)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(png.pData, png.nSize);
    const wxImage image(stream, wxBITMAP_TYPE_PNG);
    if (!image.IsOk())
        return;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    bundle.AddIcon(icon);
}
} // namespace

void AfxRegisterIcon(
    UINT nID, const char* const* ppszLargeXpm, const char* const* ppszSmallXpm, std::span<const IconPng> morePngs)
{
    IconTable& table = GetIconTable();
    std::lock_guard lock(table.mutex);
    table.pictures[nID] = IconPictures{ppszLargeXpm, ppszSmallXpm, morePngs};
    table.loaded.erase(nID);
}

HICON AfxLoadIcon(UINT nID)
{
    if (!wxTheApp)
        return nullptr;
    IconTable& table = GetIconTable();
    std::lock_guard lock(table.mutex);
    if (auto it = table.loaded.find(nID); it != table.loaded.end())
        return it->second.get();
    auto it = table.pictures.find(nID);
    if (it == table.pictures.end())
        return nullptr;
    auto pIcon = std::make_unique<HICON__>();
    for (const char* const* ppszXpm : {it->second.ppszLargeXpm, it->second.ppszSmallXpm}) {
        if (!ppszXpm)
            continue;
        wxIcon icon(ppszXpm);
        if (icon.IsOk())
            pIcon->bundle.AddIcon(icon);
    }
    if (!it->second.morePngs.empty()) {
        pIcon->addLargerPictures = [pngs = it->second.morePngs](wxIconBundle& bundle) {
            for (const IconPng& png : pngs)
                AddPngPicture(bundle, png);
        };
    }
    if (pIcon->bundle.IsEmpty() && !pIcon->HasLargerPicturesToCome())
        return nullptr;
    return (table.loaded[nID] = std::move(pIcon)).get();
}
