# Every target of ours builds clean with -Wall -Wextra -Werror on GCC and Clang.
function(tolvan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own string concatenation
  # (GCC bug 105329); the warning says nothing about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Adds a library of ours: sources globbed from the folder, warnings on, repository root as include root.
# What differs between systems lives in files named ...Posix.cpp and ...Win32.cpp; the other
# system's are left out.
function(tolvan_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "Posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "Win32\\.cpp$")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${TOLVAN_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  tolvan_warnings(${name})
endfunction()
