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

execute_process(COMMAND dpkg -x ${debs} ${WORK}/root COMMAND_ERROR_IS_FATAL ANY)
set(ROOT ${WORK}/root/usr)
include(${CMAKE_CURRENT_LIST_DIR}/CheckDesktopTree.cmake)
