# Installs the game where a Linux desktop looks for it, and packs the same tree as a .deb with CPack.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(Translations)

# The project has no public home yet: the addresses use the reserved example domain, as the id does (cmake/Twinflip.cmake).
set(TWINFLIP_HOMEPAGE "https://twinflip.example.org")
set(TWINFLIP_CONTACT "Twinflip developers <twinflip@example.org>")
set(TWINFLIP_DEVELOPER "The Twinflip developers")
set(TWINFLIP_RELEASE_DATE "2026-12-22")
set(TWINFLIP_RELEASE_DATE_RFC2822 "Tue, 22 Dec 2026 12:00:00 +0000")
# Debian keeps games apart from other programs; its PATH has /usr/games.
set(TWINFLIP_INSTALL_GAMESDIR "games" CACHE PATH "Where the program is installed, relative to the prefix")
set(TWINFLIP_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/twinflip)

set(TWINFLIP_DATA ${TWINFLIP_ROOT}/data)
set(TWINFLIP_METAINFO ${CMAKE_BINARY_DIR}/data/${TWINFLIP_APP_ID}.metainfo.xml)
configure_file(${TWINFLIP_DATA}/twinflip.metainfo.xml.in ${CMAKE_BINARY_DIR}/data/untranslated/${TWINFLIP_APP_ID}.metainfo.xml @ONLY)
twinflip_merge_translations(xml ${CMAKE_BINARY_DIR}/data/untranslated/${TWINFLIP_APP_ID}.metainfo.xml ${TWINFLIP_METAINFO})
# The menu entry as the install fills it in, with its translations.
set(TWINFLIP_DESKTOP ${CMAKE_BINARY_DIR}/data/twinflip.desktop.in)
twinflip_merge_translations(desktop ${TWINFLIP_DATA}/twinflip.desktop ${TWINFLIP_DESKTOP})

# twinflip_gzip(SOURCE OUTPUT): Debian's compression for manual pages and changelogs, at its best and
# without the name and time stamp that would make every build's package differ.
function(twinflip_gzip source output)
  execute_process(COMMAND gzip -9n INPUT_FILE ${source} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

configure_file(${TWINFLIP_DATA}/twinflip.6 ${CMAKE_BINARY_DIR}/data/twinflip.6 @ONLY)
twinflip_gzip(${CMAKE_BINARY_DIR}/data/twinflip.6 ${CMAKE_BINARY_DIR}/data/twinflip.6.gz)
configure_file(${TWINFLIP_DATA}/debian/changelog.in ${CMAKE_BINARY_DIR}/data/changelog @ONLY)
twinflip_gzip(${CMAKE_BINARY_DIR}/data/changelog ${CMAKE_BINARY_DIR}/data/changelog.gz)

install(TARGETS twinflip RUNTIME DESTINATION ${TWINFLIP_INSTALL_GAMESDIR})
# The file chooser offers the installed samples, which the program finds from its own place.
file(RELATIVE_PATH TWINFLIP_SAMPLES_FROM_PROGRAM /${TWINFLIP_INSTALL_GAMESDIR} /${CMAKE_INSTALL_DATADIR}/twinflip/samples)
# The catalogues, likewise; in the build folder each program has them at the same path from its place.
file(RELATIVE_PATH TWINFLIP_LOCALE_FROM_PROGRAM /${TWINFLIP_INSTALL_GAMESDIR} /${CMAKE_INSTALL_LOCALEDIR})
foreach(program twinflip twinflip_probed)
  if(TARGET ${program})
    target_compile_definitions(${program} PRIVATE TWINFLIP_SAMPLES_FROM_PROGRAM="${TWINFLIP_SAMPLES_FROM_PROGRAM}"
      TWINFLIP_APP_ID="${TWINFLIP_APP_ID}")
    twinflip_locale_dir(${program} ${TWINFLIP_LOCALE_FROM_PROGRAM})
  endif()
endforeach()
get_property(TWINFLIP_BUILT_CATALOGUES GLOBAL PROPERTY TWINFLIP_BUILT_CATALOGUES)
add_custom_target(twinflip_translations ALL DEPENDS ${TWINFLIP_BUILT_CATALOGUES} ${TWINFLIP_METAINFO} ${TWINFLIP_DESKTOP})
install(DIRECTORY ${TWINFLIP_STAGED_CATALOGUES}/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR})
# A stripped install goes as far as Debian's own packaging does, which also drops the compilers' notes.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TWINFLIP_INSTALL_GAMESDIR}/twinflip\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
")
# The menu entry starts the program by its full path, so that it is found under any prefix, also one
# whose games folder is not on the PATH; the path is known only at install time.
set(TWINFLIP_DESKTOP_STAGE ${CMAKE_BINARY_DIR}/data/install/${TWINFLIP_APP_ID}.desktop)
install(CODE "
  set(TWINFLIP_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${TWINFLIP_INSTALL_GAMESDIR}/twinflip\")
  set(TWINFLIP_APP_ID ${TWINFLIP_APP_ID})
  set(TWINFLIP_APP_ID ${TWINFLIP_APP_ID})
  configure_file(\"${TWINFLIP_DESKTOP}\" \"${TWINFLIP_DESKTOP_STAGE}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
    TYPE FILE FILES \"${TWINFLIP_DESKTOP_STAGE}\")
")
install(DIRECTORY ${TWINFLIP_DATA}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(FILES ${TWINFLIP_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/data/twinflip.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(DIRECTORY ${TWINFLIP_ROOT}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/twinflip/samples
  FILES_MATCHING PATTERN "*.csv")
install(FILES ${TWINFLIP_DATA}/debian/copyright ${CMAKE_BINARY_DIR}/data/changelog.gz DESTINATION ${TWINFLIP_DOCDIR})
install(FILES ${TWINFLIP_DATA}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME twinflip)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twinflip)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TWINFLIP_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory card game that doubles as a vocabulary trainer")
# Debian shows the description as it stands, so its lines stay within 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Ten cards, five pairs: Twinflip shows the cards face up for three seconds,\n"
  "turns them over and lets the player find the pairs by turning the cards over\n"
  "two at a time. A word list loaded from a CSV file, in UTF-8, UTF-16 or\n"
  "Shift-JIS, puts a word and its counterpart on the two cards of each pair.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY twinflip)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TWINFLIP_HOMEPAGE})
# The libraries come from what the program links; the font is what the Japanese texts are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
