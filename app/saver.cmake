# The saver window, the about dialog and the program entry (their sources are globbed into
# tolvan_app by CMakeLists.txt), the forms of the saver and the about dialog, and the program
# tolvan-saver (tolvan.scr on Windows, app/windows).

if(EXISTS ${TOLVAN_ROOT}/resources/Tolvmain.dfm)
  tolvan_embed_resources(TARGET tolvan_app NAME saver_forms FILES ${TOLVAN_ROOT}/resources/Tolvmain.dfm)
  target_compile_definitions(tolvan_app PRIVATE TOLVAN_SAVER_FORM)
endif()
# The about dialog's form; Tolvabou.cpp names the set, so it is always linked in.
tolvan_embed_resources(TARGET tolvan_app NAME about_forms FILES ${TOLVAN_ROOT}/resources/Tolvabou.dfm)

if(WIN32)
  include(${CMAKE_CURRENT_SOURCE_DIR}/windows/program.cmake)
elseif(TARGET tolvan_headless AND TARGET tolvan_toolkit)
  add_executable(tolvan-saver ${CMAKE_CURRENT_SOURCE_DIR}/Main.cpp)
  target_link_libraries(tolvan-saver PRIVATE tolvan_app tolvan_backends)
  tolvan_warnings(tolvan-saver)
  # The window icon at the sizes window lists and frames ask for: the icon theme's pictures,
  # found by the program's name (platform/backends/sdl/WindowIcons.h).
  set(window_icons)
  foreach(size 16 32 48 64)
    list(APPEND window_icons ${TOLVAN_ROOT}/resources/art/tolvan-saver-${size}.png)
  endforeach()
  tolvan_embed_resources(TARGET tolvan-saver NAME window_icons FILES ${window_icons})
endif()

# The program finds its rule lines beside itself.
if(TARGET tolvan-saver)
  add_custom_command(TARGET tolvan-saver POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TOLVAN_ROOT}/resources/Living.txt
            $<TARGET_FILE_DIR:tolvan-saver>/Living.txt
    VERBATIM)
endif()

# The real program on an X server of its own (Xvfb), driven by xdotool: labelled "display".
set(saver_display_harness ${TOLVAN_ROOT}/tests/platform/backends/sdl/display/DisplayHarness.cpp)
set(saver_display_test ${TOLVAN_ROOT}/tests/app/display/saver_display_test.cpp)
set(host_window_display_test ${TOLVAN_ROOT}/tests/app/display/host_window_display_test.cpp)
set(monitors_display_test ${TOLVAN_ROOT}/tests/app/display/monitors_display_test.cpp)
set(scale_display_test ${TOLVAN_ROOT}/tests/app/display/scale_display_test.cpp)
set(window_manager_display_test ${TOLVAN_ROOT}/tests/app/display/window_manager_display_test.cpp)
if(TARGET tolvan-saver AND TARGET tolvan_sdl AND EXISTS ${saver_display_harness} AND EXISTS ${saver_display_test})
  find_package(GTest QUIET)
  if(GTest_FOUND)
    include(GoogleTest)
    add_executable(test_saver_display ${saver_display_test} ${host_window_display_test} ${monitors_display_test}
                   ${scale_display_test} ${window_manager_display_test} ${saver_display_harness})
    # The window manager's test compares the window's icon with the icon theme's pictures.
    find_package(PNG REQUIRED)
    target_link_libraries(test_saver_display PRIVATE GTest::gtest GTest::gtest_main PNG::PNG)
    target_include_directories(test_saver_display PRIVATE ${TOLVAN_ROOT})
    target_compile_definitions(test_saver_display PRIVATE TOLVAN_SAVER="$<TARGET_FILE:tolvan-saver>"
                               XORG_CONFIG_DIR="${TOLVAN_ROOT}/tests/app/display/x11"
                               TOLVAN_ART_DIR="${TOLVAN_ROOT}/resources/art")
    add_dependencies(test_saver_display tolvan-saver)
    tolvan_warnings(test_saver_display)
    gtest_discover_tests(test_saver_display DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display RESOURCE_LOCK xserver)
    # A window of another program for the saver to draw into, as a daemon's preview gives it.
    find_package(X11 QUIET)
    if(X11_FOUND)
      add_executable(host_window ${TOLVAN_ROOT}/tests/app/display/host_window.cpp)
      target_link_libraries(host_window PRIVATE X11::X11)
      tolvan_warnings(host_window)
      add_dependencies(test_saver_display host_window)
      target_compile_definitions(test_saver_display PRIVATE HOST_WINDOW="$<TARGET_FILE:host_window>")
      # Another client holding the keyboard, as a screen locker does.
      add_executable(keyboard_holder ${TOLVAN_ROOT}/tests/app/display/keyboard_holder.cpp)
      target_link_libraries(keyboard_holder PRIVATE X11::X11)
      tolvan_warnings(keyboard_holder)
      add_dependencies(test_saver_display keyboard_holder)
      target_compile_definitions(test_saver_display PRIVATE KEYBOARD_HOLDER="$<TARGET_FILE:keyboard_holder>")
    endif()
  endif()
endif()

# The display tests' grab and cursor checker is made later (tests/ comes after app/); the
# saver's display test uses it, where it exists, once the whole tree has been read.
function(tolvan_saver_display_wire_grab_check)
  if(TARGET test_saver_display AND TARGET x11_grab_check)
    add_dependencies(test_saver_display x11_grab_check)
    target_compile_definitions(test_saver_display PRIVATE X11_GRAB_CHECK="$<TARGET_FILE:x11_grab_check>")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tolvan_saver_display_wire_grab_check)
