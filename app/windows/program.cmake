# tolvan.scr: the saver as Windows runs screen savers, a GUI program named .scr with its icon,
# version resource and manifest (DPI-unaware, asInvoker). Included from saver.cmake.
if(NOT TARGET tolvan_backends OR NOT TARGET tolvan_toolkit)
  return()
endif()
enable_language(RC)

include(${TOLVAN_ROOT}/cmake/MedallionIcon.cmake)
set(icon ${CMAKE_CURRENT_BINARY_DIR}/tolvan.ico)
tolvan_medallion_icon(${icon})

set(TOLVAN_VERSION_QUAD "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(TOLVAN_VERSION_QUAD_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(TOLVAN_ICON ${icon})
set(TOLVAN_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/tolvan.scr.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tolvan.scr.manifest ${TOLVAN_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tolvan.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tolvan.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/tolvan.rc PROPERTIES
  OBJECT_DEPENDS "${icon};${TOLVAN_MANIFEST}")

add_executable(tolvan-scr WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/Main.cpp ${CMAKE_CURRENT_BINARY_DIR}/tolvan.rc)
set_target_properties(tolvan-scr PROPERTIES OUTPUT_NAME tolvan SUFFIX .scr)
target_link_libraries(tolvan-scr PRIVATE tolvan_app tolvan_backends)
tolvan_warnings(tolvan-scr)
# It finds its rule lines beside itself.
add_custom_command(TARGET tolvan-scr POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TOLVAN_ROOT}/resources/Living.txt
          $<TARGET_FILE_DIR:tolvan-scr>/Living.txt
  VERBATIM)

# End to end under Wine, on the X display scripts/windows-test starts: the saver, the dialogs
# and the preview in a window of another program (preview_host, which also serves to look at
# the preview by hand: preview_host tolvan.scr --keep).
if(CMAKE_CROSSCOMPILING_EMULATOR)
  include(GoogleTest)
  add_executable(preview_host ${TOLVAN_ROOT}/tests/app/windows/preview_host.cpp)
  target_include_directories(preview_host PRIVATE ${TOLVAN_ROOT})
  tolvan_warnings(preview_host)
  add_executable(test_scr ${TOLVAN_ROOT}/tests/app/windows/scr_test.cpp)
  target_include_directories(test_scr PRIVATE ${TOLVAN_ROOT})
  # The password store reads what the dialog stored, with the code the saver checks it with.
  target_link_libraries(test_scr PRIVATE tolvan_app GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_scr PRIVATE TOLVAN_SCR="$<TARGET_FILE:tolvan-scr>"
                             PREVIEW_HOST="$<TARGET_FILE:preview_host>")
  add_dependencies(test_scr tolvan-scr preview_host)
  tolvan_warnings(test_scr)
  # Alone: they read the screen back, which now and then gave no marble at all while other
  # Wine programs were starting beside them.
  gtest_discover_tests(test_scr DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES RESOURCE_LOCK wine_display RUN_SERIAL TRUE TIMEOUT 300)
endif()
