# twinflip_window: the application object, dialogs and windows on wxWidgets.
twinflip_library(twinflip_window SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DialogTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogUnits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Icon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PressClassifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepaintChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WinApp.cpp
  LINKS twinflip_draw twinflip_core twinflip_wx)
# GTK and Xlib directly, for what wx does not offer: a window destroyed from outside, a lost display.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(X11 REQUIRED)
target_link_libraries(twinflip_window PRIVATE PkgConfig::GTK3 X11::X11)

# The entry point alone, for the program (tests bring their own main).
add_library(twinflip_winmain OBJECT ${CMAKE_CURRENT_LIST_DIR}/WinMain.cpp)
target_link_libraries(twinflip_winmain PUBLIC twinflip_window)
