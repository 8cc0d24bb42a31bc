# The Debian package: `cpack -G DEB` in the build folder gives
# tolvan-saver_VERSION_ARCH.deb from the install rules (packaging/CMakeLists.txt).
# The package lays its files out under /usr, with the rule lines in /etc.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvan-saver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolvan Hallbrook Screen Saver authors")
set(CPACK_PACKAGE_CONTACT "The Tolvan Hallbrook Screen Saver authors <tolvan-saver@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "house rules cut into marble, a screen saver for XScreenSaver")
set(CPACK_PACKAGE_DESCRIPTION "\
A full-screen screen saver that cuts a company's house rules into marble with
a hammer, letter block by letter block, beside a turning logo and a scrolling
helpdesk banner. The rules are the lines of /etc/tolvan-saver/Living.txt, or of
the user's own copy in ~/.config/tolvan-saver.

The package installs the saver where XScreenSaver runs its programs, with its
entry for XScreenSaver's settings, and these commands:
 tolvan-saver   the saver, also with its about and password dialogs
 tolvan-idle    starts the saver when the desktop session goes idle
 tolvan-passwd  sets or checks the saver's password from a shell
 tolvan-render  runs the saver without a display and writes PNG frames
 spritetool     makes and inspects the saver's sprite data
Each has a manual page.")
set(CPACK_RESOURCE_FILE_LICENSE ${TOLVAN_ROOT}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link decide the dependencies (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# An administrator's changes to the rule lines survive an upgrade.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles "/etc/tolvan-saver/Living.txt\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)

include(CPack)
