# Every target of ours builds clean with -Wall -Wextra -Werror on GCC and Clang.
function(tolvan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Adds a library of ours: sources globbed from the folder, warnings on, repository root as include root.
function(tolvan_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${TOLVAN_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  tolvan_warnings(${name})
endfunction()
