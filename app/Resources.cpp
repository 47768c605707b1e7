// The game's resources: the two dialog templates, the About item's text and the application icon.
#include "app/Resource.h"

#include "core/DialogTemplate.h"
#include "core/draw/Dc.h"
#include "core/window/Icon.h"
#include "core/String.h"

#include "app/res/twinflip-16.xpm"
#include "app/res/twinflip-32.xpm"
#include "app/res/twinflip-png.h"

namespace {
constexpr LPCTSTR kDialogFace = "ＭＳ Ｐゴシック";
constexpr int kDialogPointSize = 9;

constexpr DialogItemTemplate kMainItems[] = {
    {IDC_READ, DialogItemKind::PushButton, "読み込み", 98, 133, 93, 27, WS_DISABLED | WS_TABSTOP},
    {IDC_TITLE, DialogItemKind::Static, "Title", 47, 30, 205, 49, WS_BORDER | WS_DISABLED | WS_GROUP},
    {IDC_START, DialogItemKind::PushButton, "スタート", 98, 179, 93, 27, WS_DISABLED | WS_TABSTOP},
    {IDC_STOP, DialogItemKind::PushButton, "ストップ", 251, 291, 41, 27, WS_DISABLED | WS_TABSTOP},
    {IDC_EXIT, DialogItemKind::PushButton, "終了", 98, 225, 93, 27, WS_DISABLED | WS_TABSTOP},
    {IDC_BOARD, DialogItemKind::Static, "", 7, 7, 283, 278, SS_SUNKEN | WS_GROUP},
};

constexpr DialogTemplate kMainDialog = {
    IDD_TWINFLIP_DIALOG, "Twinflip", 299, 325, kDialogFace, kDialogPointSize,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, WS_EX_APPWINDOW, kMainItems};

constexpr DialogItemTemplate kAboutItems[] = {
    {-1, DialogItemKind::Icon, nullptr, 11, 17, 20, 20, WS_VISIBLE, IDR_MAINFRAME},
    {-1, DialogItemKind::Static, "Twinflip Version " TWINFLIP_VERSION, 40, 10, 119, 8, WS_VISIBLE | SS_NOPREFIX},
    {IDOK, DialogItemKind::PushButton, "OK", 178, 7, 50, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
};

constexpr DialogTemplate kAboutDialog = {
    IDD_ABOUTBOX, "Twinflipのﾊﾞｰｼﾞｮﾝ情報", 235, 55, kDialogFace, kDialogPointSize,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, kAboutItems};
} // namespace

void RegisterResources()
{
    AfxRegisterDialogTemplate(&kMainDialog);
    AfxRegisterDialogTemplate(&kAboutDialog);
    AfxRegisterString(IDS_ABOUTBOX, "Twinflip のﾊﾞｰｼﾞｮﾝ情報(&A)...");
    AfxRegisterIcon(IDR_MAINFRAME, twinflip_32_xpm, twinflip_16_xpm, twinflip_larger_pngs);
    // The main dialog is measured in its font before it first shows.
    AfxLoadFontAhead(kDialogPointSize * 10, kDialogFace);
}
