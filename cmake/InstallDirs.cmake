# Where `cmake --install` puts each part, after the GNU layout (GNUInstallDirs): commands in
# bin, the saver where XScreenSaver looks for its programs, the administrator's rule lines in
# the system configuration folder.
#
# That folder follows the prefix given when installing (`cmake --install build --prefix P`),
# not only the one the build was configured with: P/etc, but /etc for the prefix /usr, as
# GNUInstallDirs has it. The programs apply the same rule to the prefix they find themselves
# in, so a package unpacked into another root reads its own file, and one build serves every
# prefix. A CMAKE_INSTALL_SYSCONFDIR given as an absolute path is used as it is.
include(GNUInstallDirs)

set(TOLVAN_INSTALL_SAVERDIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(TOLVAN_INSTALL_SAVER_CONFIGDIR ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
set(TOLVAN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tolvan-saver)
