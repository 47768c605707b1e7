# Builds the .deb of the build (-DBUILD=...) in a scratch folder (-DWORK=...), unpacks it and checks the tree.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/out
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB debs ${WORK}/out/*.deb)
if(NOT result EQUAL 0 OR NOT debs)
  message(FATAL_ERROR "cpack made no package (${result}):\n${output}")
endif()

# The shared libraries must have reached Depends: without them an install on a bare system breaks at start.
execute_process(COMMAND dpkg-deb --field ${debs} Depends OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
foreach(needed "fonts-ipafont-gothic" "libwxgtk3\\.2" "libc6")
  if(NOT depends MATCHES "(^|, )${needed}")
    message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()

# What a distribution asks of a package: lintian at its strictest, every tag a failure but the one the
# package overrides with its reason: the Shift-JIS sample is in Shift-JIS on purpose.
find_program(LINTIAN lintian REQUIRED)
execute_process(COMMAND ${LINTIAN} --pedantic --display-info --display-experimental --show-overrides ${debs}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REGEX MATCHALL "(^|\n)[EWIPXO]: [^\n]*" tags "${output}")
list(FILTER tags EXCLUDE REGEX "^\n?O: twinflip: national-encoding \\[usr/share/twinflip/samples/[^]/]*\\.sjis\\.csv\\]$")
if(NOT result EQUAL 0 OR tags)
  message(FATAL_ERROR "lintian (${result}) on ${debs}:\n${output}${errors}")
endif()

execute_process(COMMAND dpkg -x ${debs} ${WORK}/root COMMAND_ERROR_IS_FATAL ANY)
set(ROOT ${WORK}/root/usr)
set(STAGE ${WORK}/root)
if(NOT EXISTS ${ROOT}/games/twinflip)
  message(FATAL_ERROR "the package does not put the program in /usr/games, which is on Debian's PATH")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/CheckDesktopTree.cmake)
