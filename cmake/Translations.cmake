# The catalogues of po/, built with msgfmt --check: each language's messages as the install takes
# them (to share/locale/LANG/LC_MESSAGES/twinflip.mo), and also where each program of the build
# folder finds them by the same path from its own place; the menu entry and the AppStream metadata
# with every language's translations merged in.
include_guard(GLOBAL)
find_program(TWINFLIP_MSGFMT msgfmt REQUIRED)
set(TWINFLIP_PO ${TWINFLIP_ROOT}/po)
set(TWINFLIP_TEXT_DOMAIN twinflip)
file(STRINGS ${TWINFLIP_PO}/LINGUAS TWINFLIP_LANGUAGES REGEX "^[^#]")
set(TWINFLIP_CATALOGUES)
foreach(language ${TWINFLIP_LANGUAGES})
  list(APPEND TWINFLIP_CATALOGUES ${TWINFLIP_PO}/${language}.po)
endforeach()

# twinflip_catalogues_in(LOCALE_DIR): every language's catalogue built into LOCALE_DIR, once; the
# global property TWINFLIP_BUILT_CATALOGUES lists them all.
function(twinflip_catalogues_in locale)
  get_property(built GLOBAL PROPERTY TWINFLIP_BUILT_CATALOGUES)
  foreach(language ${TWINFLIP_LANGUAGES})
    set(mo ${locale}/${language}/LC_MESSAGES/${TWINFLIP_TEXT_DOMAIN}.mo)
    if(NOT mo IN_LIST built)
      add_custom_command(OUTPUT ${mo}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${locale}/${language}/LC_MESSAGES
        COMMAND ${TWINFLIP_MSGFMT} --check -o ${mo} ${TWINFLIP_PO}/${language}.po
        DEPENDS ${TWINFLIP_PO}/${language}.po VERBATIM)
      set_property(GLOBAL APPEND PROPERTY TWINFLIP_BUILT_CATALOGUES ${mo})
    endif()
  endforeach()
endfunction()

# twinflip_locale_dir(PROGRAM FROM_PROGRAM): the program finds its catalogues at FROM_PROGRAM from
# where it lies, in the build folder as once installed.
function(twinflip_locale_dir program from_program)
  target_compile_definitions(${program} PRIVATE TWINFLIP_TEXT_DOMAIN="${TWINFLIP_TEXT_DOMAIN}"
    TWINFLIP_LOCALE_FROM_PROGRAM="${from_program}")
  get_target_property(folder ${program} BINARY_DIR)
  cmake_path(ABSOLUTE_PATH from_program BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE locale)
  twinflip_catalogues_in(${locale})
endfunction()

# twinflip_merge_translations(MODE TEMPLATE OUTPUT): msgfmt's --desktop or --xml merge of every
# language into a copy of TEMPLATE.
function(twinflip_merge_translations mode template output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TWINFLIP_MSGFMT} --check --${mode} --template=${template} -d ${TWINFLIP_PO} -o ${output}
    DEPENDS ${template} ${TWINFLIP_CATALOGUES} ${TWINFLIP_PO}/LINGUAS VERBATIM)
endfunction()

# Every catalogue once as the install takes them, which the tests read too.
set(TWINFLIP_STAGED_CATALOGUES ${CMAKE_BINARY_DIR}/locale)
twinflip_catalogues_in(${TWINFLIP_STAGED_CATALOGUES})
