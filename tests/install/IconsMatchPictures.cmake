# Redraws the theme icons from the program's pictures (-DSOURCE=... the repository, -DWORK=...) and compares.
cmake_minimum_required(VERSION 3.25)
find_program(COMPARE compare REQUIRED)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${SOURCE}/data/icons/make-icons.sh ${WORK} COMMAND_ERROR_IS_FATAL ANY)
foreach(size 16 32 48 128)
  set(name ${size}x${size}/apps/twinflip.png)
  execute_process(COMMAND ${COMPARE} -metric AE ${SOURCE}/data/icons/hicolor/${name} ${WORK}/${name} null:
    RESULT_VARIABLE result ERROR_VARIABLE differing)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "data/icons/hicolor/${name} differs from app/res in ${differing} pixels: "
      "run data/icons/make-icons.sh")
  endif()
endforeach()
