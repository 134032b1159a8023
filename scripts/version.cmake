# Prints the program's version and its release date, as the top CMakeLists.txt sets them, one per
# line: cmake -P scripts/version.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt text)
string(REGEX MATCH "project\\(larderon VERSION ([0-9.]+)" found "${text}")
set(version ${CMAKE_MATCH_1})
string(REGEX MATCH "set\\(LARDERON_RELEASE_DATE ([0-9-]+)\\)" found "${text}")
set(date ${CMAKE_MATCH_1})
if(NOT version OR NOT date)
  message(FATAL_ERROR "CMakeLists.txt names no version or release date")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${version}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${date}")
