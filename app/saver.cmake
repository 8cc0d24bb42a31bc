# The saver window and the program entry (their sources are globbed into tolvan_app by
# CMakeLists.txt), the saver's form, and the program tolvan-saver.

if(EXISTS ${TOLVAN_ROOT}/resources/Tolvmain.dfm)
  tolvan_embed_resources(TARGET tolvan_app NAME saver_forms FILES ${TOLVAN_ROOT}/resources/Tolvmain.dfm)
  target_compile_definitions(tolvan_app PRIVATE TOLVAN_SAVER_FORM)
endif()

if(TARGET tolvan_headless AND TARGET tolvan_toolkit)
  add_executable(tolvan-saver ${CMAKE_CURRENT_SOURCE_DIR}/Main.cpp)
  target_link_libraries(tolvan-saver PRIVATE tolvan_app tolvan_headless)
  if(TARGET tolvan_sdl)
    target_link_libraries(tolvan-saver PRIVATE tolvan_sdl)
    target_compile_definitions(tolvan-saver PRIVATE TOLVAN_HAVE_SDL)
  endif()
  tolvan_warnings(tolvan-saver)
endif()

# The program finds its rule lines beside itself.
if(TARGET tolvan-saver)
  add_custom_command(TARGET tolvan-saver POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TOLVAN_ROOT}/resources/Living.txt
            $<TARGET_FILE_DIR:tolvan-saver>/Living.txt
    VERBATIM)
endif()
