# twinflip_draw: device contexts, pens, brushes, fonts and bitmaps on wxWidgets.
twinflip_library(twinflip_draw SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Dc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GdiObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DcText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DcPixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFace.cpp
  LINKS twinflip_core twinflip_wx)
