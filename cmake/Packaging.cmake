# Installs the game where a Linux desktop looks for it, and packs the same tree as a .deb with CPack.
include_guard(GLOBAL)
include(GNUInstallDirs)

# The project has no public home yet: the id and the addresses use the reserved example domain until it has.
set(TWINFLIP_APP_ID "org.example.twinflip")
set(TWINFLIP_HOMEPAGE "https://twinflip.example.org")
set(TWINFLIP_CONTACT "Twinflip developers <twinflip@example.org>")
set(TWINFLIP_RELEASE_DATE "2026-12-22")

set(TWINFLIP_DATA ${TWINFLIP_ROOT}/data)
set(TWINFLIP_METAINFO ${CMAKE_BINARY_DIR}/data/${TWINFLIP_APP_ID}.metainfo.xml)
configure_file(${TWINFLIP_DATA}/twinflip.metainfo.xml.in ${TWINFLIP_METAINFO} @ONLY)

# Debian wants manual pages compressed; a fixed time stamp keeps the archive the same from build to build.
set(TWINFLIP_MANPAGE ${CMAKE_BINARY_DIR}/data/twinflip.6.gz)
file(ARCHIVE_CREATE OUTPUT ${TWINFLIP_MANPAGE} PATHS ${TWINFLIP_DATA}/twinflip.6
  FORMAT raw COMPRESSION GZip MTIME 0)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TWINFLIP_DATA}/twinflip.6)

install(TARGETS twinflip RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TWINFLIP_DATA}/twinflip.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TWINFLIP_DATA}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILES_MATCHING PATTERN "*.png")
install(FILES ${TWINFLIP_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TWINFLIP_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(DIRECTORY ${TWINFLIP_ROOT}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/twinflip/samples
  FILES_MATCHING PATTERN "*.csv")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twinflip)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TWINFLIP_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory card game that doubles as a vocabulary trainer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Ten cards, five pairs: Twinflip shows the cards face up for three seconds, turns them over and\n"
  "lets the player find the pairs by turning the cards over two at a time. A word list loaded from a CSV file,\n"
  "in UTF-8 or Shift-JIS, puts a word and its counterpart on the two cards of each pair.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY twinflip)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TWINFLIP_HOMEPAGE})
# The libraries come from what the program links; the font is what the Japanese texts are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
