# twinflip_window: the application object, dialogs and windows on wxWidgets.
twinflip_library(twinflip_window SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Window.cpp
  LINKS twinflip_draw twinflip_core twinflip_wx)
