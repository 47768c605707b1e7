# twinflip_draw: device contexts, pens, brushes, fonts and bitmaps on wxWidgets.
twinflip_library(twinflip_draw SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Dc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GdiObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DcText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DcPixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFace.cpp
  LINKS twinflip_core twinflip_wx)
# Text is laid out with pango on the cairo surfaces wx draws on.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
target_link_libraries(twinflip_draw PRIVATE PkgConfig::PANGOCAIRO)
