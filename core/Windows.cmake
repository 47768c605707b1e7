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
  ${CMAKE_CURRENT_LIST_DIR}/PressClassifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepaintChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolkitText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WinApp.cpp
  LINKS twinflip_draw twinflip_core twinflip_wx)
# The file chooser's side bar and size have no wx call; GTK is what wx runs on here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
target_link_libraries(twinflip_window PRIVATE PkgConfig::GTK3)

# The entry point alone, for the program (tests bring their own main).
add_library(twinflip_winmain OBJECT ${CMAKE_CURRENT_LIST_DIR}/WinMain.cpp)
target_link_libraries(twinflip_winmain PUBLIC twinflip_window)
