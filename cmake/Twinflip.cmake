# Shared build settings and the helpers every folder uses instead of repeating target blocks.
include_guard(GLOBAL)

set(TWINFLIP_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(twinflip_options INTERFACE)
target_include_directories(twinflip_options INTERFACE ${TWINFLIP_ROOT})
target_compile_options(twinflip_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion -Wno-sign-conversion
  -Wno-conversion)

# Debian's hardening, the flags dpkg-buildflags gives with hardening=+all: fortified libc calls, a stack
# protector, a read-only GOT bound at start (relro, now) and a position-independent program. Sanitizers
# and libFuzzer bring their own instrumentation, which fortified calls would hide, so they go without.
option(TWINFLIP_HARDENING "Build with Debian's hardening flags" ON)
if(TWINFLIP_HARDENING AND NOT TWINFLIP_SANITIZER AND NOT TWINFLIP_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  target_compile_options(twinflip_options INTERFACE
    # Fortification needs the optimiser; a debug build would only warn about it.
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>
    -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|amd64|i.86")
    target_compile_options(twinflip_options INTERFACE -fcf-protection)
  endif()
  target_link_options(twinflip_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()

find_package(Threads REQUIRED)
target_link_libraries(twinflip_options INTERFACE Threads::Threads)

if(TWINFLIP_SANITIZER STREQUAL "asan")
  set(TWINFLIP_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(TWINFLIP_SANITIZER STREQUAL "tsan")
  set(TWINFLIP_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT TWINFLIP_SANITIZER STREQUAL "")
  message(FATAL_ERROR "TWINFLIP_SANITIZER must be empty, asan or tsan")
endif()
if(TWINFLIP_SANITIZE_FLAGS)
  # Every target, GoogleTest included, so that the sanitizers see all of our code.
  add_compile_options(${TWINFLIP_SANITIZE_FLAGS})
  add_link_options(${TWINFLIP_SANITIZE_FLAGS})
endif()

# twinflip_library(NAME SOURCES ... [LINKS ...]): a static library of the game.
function(twinflip_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC twinflip_options ${ARG_LINKS})
endfunction()

# GoogleTest is built from Debian's source package with our flags, so the sanitizers cover it too.
macro(twinflip_use_googletest)
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # gcc 12 warns inside googletest's own sources; that is not ours to fix.
    target_compile_options(gtest PRIVATE -Wno-restrict)
  endif()
  include(GoogleTest)
endmacro()

# twinflip_test_folder(LIBS ... [MAIN target] [LABELS ...] [TIMEOUT s]):
# one test executable per *Test.cpp in the calling folder, each test case registered with CTest.
function(twinflip_test_folder)
  cmake_parse_arguments(ARG "" "MAIN;TIMEOUT" "LIBS;LABELS" ${ARGN})
  twinflip_use_googletest()
  if(NOT ARG_MAIN)
    set(ARG_MAIN gtest_main)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    set(target test_${folder}_${stem})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE twinflip_options ${ARG_LIBS} ${ARG_MAIN} gtest gmock)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${folder};${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()
