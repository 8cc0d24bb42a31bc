# The idle watcher and the autostart entry that starts it with every desktop session
# (GNOME, KDE, Xfce, LXQt; systemd's xdg-autostart generator for the others).

install(TARGETS tolvan-idle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(man/tolvan-idle.1.in ${built}/man/tolvan-idle.1 @ONLY)
add_custom_command(OUTPUT ${built}/man/tolvan-idle.1.gz
  COMMAND gzip -9n -c ${built}/man/tolvan-idle.1 > ${built}/man/tolvan-idle.1.gz
  DEPENDS ${built}/man/tolvan-idle.1
  VERBATIM)
add_custom_target(install_idle_files ALL DEPENDS ${built}/man/tolvan-idle.1.gz)
install(FILES ${built}/man/tolvan-idle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The entry names the installed program by its full path: the session's PATH need not hold
# another prefix's bin. Its folder follows the prefix as the rule lines' does: /etc/xdg for /usr.
install(CODE "set(TOLVAN_IDLE_DESKTOP_IN \"${CMAKE_CURRENT_SOURCE_DIR}/tolvan-idle.desktop.in\")
set(TOLVAN_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
set(TOLVAN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(TOLVAN_SYSCONF_SCRIPT \"${CMAKE_CURRENT_SOURCE_DIR}/SysconfDir.cmake\")")
install(CODE [[
  include("${TOLVAN_SYSCONF_SCRIPT}")
  cmake_path(APPEND CMAKE_INSTALL_PREFIX "${TOLVAN_BINDIR}" "tolvan-idle" OUTPUT_VARIABLE TOLVAN_IDLE_PROGRAM)
  configure_file("${TOLVAN_IDLE_DESKTOP_IN}" "${CMAKE_CURRENT_BINARY_DIR}/autostart/tolvan-idle.desktop" @ONLY)
  file(INSTALL "${CMAKE_CURRENT_BINARY_DIR}/autostart/tolvan-idle.desktop" DESTINATION "${sysconf}/xdg/autostart"
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
]])

# The entry is a conffile: an administrator who turns it off keeps it off over upgrades.
# Debian.cmake writes the list; this adds to it once that is done.
cmake_language(DEFER CALL file APPEND ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles
  "/etc/xdg/autostart/tolvan-idle.desktop\n")
