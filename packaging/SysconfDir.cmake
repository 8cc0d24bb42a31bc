# Run at install time (included from install(CODE)): sets `sysconf` to the folder for the
# package's files under /etc, chosen from the prefix of that moment as the programs choose it
# when they read them (cmake/InstallDirs.cmake): PREFIX/etc, and /etc for a prefix /usr.
# Needs TOLVAN_SYSCONFDIR (CMAKE_INSTALL_SYSCONFDIR as configured).
if(IS_ABSOLUTE "${TOLVAN_SYSCONFDIR}")
  set(sysconf "${TOLVAN_SYSCONFDIR}")
else()
  string(REGEX REPLACE "(.)/+$" "\\1" base "${CMAKE_INSTALL_PREFIX}")
  cmake_path(GET base FILENAME last)
  if(last STREQUAL "usr")
    cmake_path(GET base PARENT_PATH base)
  endif()
  cmake_path(APPEND base "${TOLVAN_SYSCONFDIR}" OUTPUT_VARIABLE sysconf)
endif()
