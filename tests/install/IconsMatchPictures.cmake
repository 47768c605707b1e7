# Renders the theme icons from the scalable one (-DSOURCE=... the repository, -DWORK=...) and compares them
# with the ones checked in.
cmake_minimum_required(VERSION 3.25)
find_program(COMPARE compare REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${SOURCE}/data/icons/make-icons.sh ${WORK} COMMAND_ERROR_IS_FATAL ANY)
foreach(size 16 32 48 64 128 256)
  set(name ${size}x${size}/apps/twinflip.png)
  execute_process(COMMAND ${COMPARE} -metric AE ${SOURCE}/data/icons/hicolor/${name} ${WORK}/${name} null:
    RESULT_VARIABLE result ERROR_VARIABLE differing)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "data/icons/hicolor/${name} differs from the scalable icon in ${differing} pixels: "
      "run data/icons/make-icons.sh")
  endif()
endforeach()
