# The template is what the sources give today, and every catalogue of po/LINGUAS translates every
# message of it, none fuzzy: a message added, changed or left untranslated fails here until
# scripts/update-translations.sh has been run and a translator has seen to it.
# -DSOURCE=the source tree -DWORK=a scratch folder
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${SOURCE}/po/make-template.sh ${WORK}/twinflip.pot
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  fail("po/make-template.sh failed (${result}):\n${errors}")
endif()
file(READ ${WORK}/twinflip.pot fresh)
file(READ ${SOURCE}/po/twinflip.pot kept)
if(NOT fresh STREQUAL kept)
  execute_process(COMMAND diff -u ${SOURCE}/po/twinflip.pot ${WORK}/twinflip.pot OUTPUT_VARIABLE difference)
  fail("po/twinflip.pot is stale: run scripts/update-translations.sh\n${difference}")
endif()

file(STRINGS ${SOURCE}/po/LINGUAS languages REGEX "^[^#]")
if(NOT languages)
  fail("po/LINGUAS names no language")
endif()
foreach(language ${languages})
  set(po ${SOURCE}/po/${language}.po)
  execute_process(COMMAND msgfmt --check --statistics -o /dev/null ${po}
    RESULT_VARIABLE result OUTPUT_VARIABLE statistics ERROR_VARIABLE statistics)
  if(NOT result EQUAL 0)
    fail("msgfmt --check ${po} (${result}):\n${statistics}")
  endif()
  if(statistics MATCHES "fuzzy|untranslated")
    fail("${po} is not finished: ${statistics}")
  endif()
  # Every message of the template, translated; a catalogue not yet merged lacks the new ones.
  execute_process(COMMAND msgcmp ${po} ${WORK}/twinflip.pot RESULT_VARIABLE result ERROR_VARIABLE missing)
  if(NOT result EQUAL 0)
    fail("${po} does not translate every message of the template:\n${missing}")
  endif()
endforeach()

# The design's own texts read the same in every language: none of them is a message of the template.
foreach(own "Start" "Read" "Exit" "Stop" "Perfect!!" "Finish!!" "Twinflip のﾊﾞｰｼﾞｮﾝ情報(&A)..."
    "Twinflipのﾊﾞｰｼﾞｮﾝ情報" "CsvFiles(*.csv)|*.csv|AllFiles(*.*)|*.*||")
  string(FIND "${kept}" "msgid \"${own}\"" at)
  if(NOT at EQUAL -1)
    fail("po/twinflip.pot has \"${own}\", a text that stays as it stands in every language")
  endif()
endforeach()
