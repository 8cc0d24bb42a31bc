# The Windows build (a cross build with cmake/toolchains/mingw-w64-x86_64.cmake). What it has
# today: the platform core, the raster engine, text (GDI), the system services, platform/ui,
# the headless and Win32 backends, the toolkit, the saver (tolvan.scr) and tolvan-passwd.exe,
# with their tests, and the MSI package when wixl is installed.
# Test programs run under Wine when it is installed. PNG writing is Linux only.
set(TOLVAN_WINDOWS_NOT_YET
  "the tools other than tolvan-passwd")
message(STATUS "Windows build: the platform core, the raster engine, text, the system services, platform/ui, the headless and Win32 backends, the toolkit, the saver and tolvan-passwd. Not built for Windows yet: ${TOLVAN_WINDOWS_NOT_YET}")

# windows.h without its min and max macros, which break std::min and std::max.
add_compile_definitions(NOMINMAX)

set(TOLVAN_SDL OFF CACHE BOOL "" FORCE)
set(TOLVAN_WAYLAND OFF CACHE BOOL "" FORCE)
set(TOLVAN_BENCH OFF CACHE BOOL "" FORCE)

if(TOLVAN_WINE)
  find_program(TOLVAN_WINEBOOT NAMES wineboot REQUIRED)
  find_program(TOLVAN_WINESERVER NAMES wineserver REQUIRED)
  set(TOLVAN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # Wine's own fonts (Debian package fonts-wine): MS Sans Serif, the interface font.
  find_path(TOLVAN_WINE_FONTS sserife.fon PATHS /usr/share/wine/fonts
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
elseif(CMAKE_CROSSCOMPILING)
  message(STATUS "Wine not found: the Windows test programs are built but not run")
endif()
