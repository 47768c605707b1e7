# Installs the build (-DBUILD=...) into a fresh prefix (-DPREFIX=...) and checks the result.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${errors}")
endif()
set(ROOT ${PREFIX})
set(STAGE "")
include(${CMAKE_CURRENT_LIST_DIR}/CheckDesktopTree.cmake)
