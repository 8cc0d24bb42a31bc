# The MSI of the Windows build (included from packaging/CMakeLists.txt there):
# build-mingw/packaging/tolvan-saver-VERSION-x64.msi, made by wixl (Debian package wixl) from
# tolvan.scr, tolvan-passwd.exe and the default rule lines. scripts/package-windows makes it.
if(NOT (TARGET tolvan-scr AND TARGET tolvan-passwd))
  message(STATUS "No MSI: the saver or tolvan-passwd is not built here")
  return()
endif()
find_program(TOLVAN_WIXL NAMES wixl)
if(NOT TOLVAN_WIXL)
  message(STATUS "No MSI: wixl not found (Debian package wixl; scripts/install-deps windows installs it)")
  return()
endif()

set(TOLVAN_MSI ${CMAKE_CURRENT_BINARY_DIR}/tolvan-saver-${PROJECT_VERSION}-x64.msi)
set(make_msi ${CMAKE_CURRENT_LIST_DIR}/MakeMsi.cmake)
set(icon ${CMAKE_BINARY_DIR}/app/tolvan.ico)
add_custom_command(OUTPUT ${TOLVAN_MSI}
  COMMAND ${CMAKE_COMMAND} -DWIXL=${TOLVAN_WIXL} -DVERSION=${PROJECT_VERSION}
          -DSCR=$<TARGET_FILE:tolvan-scr> -DPASSWD=$<TARGET_FILE:tolvan-passwd>
          -DRULES=${TOLVAN_ROOT}/resources/Living.txt -DICON=${icon} -DOUTPUT=${TOLVAN_MSI}
          -P ${make_msi}
  DEPENDS tolvan-scr tolvan-passwd ${make_msi} ${CMAKE_CURRENT_LIST_DIR}/tolvan-saver.wxs
          ${TOLVAN_ROOT}/resources/Living.txt ${icon}
  COMMENT "Making the MSI with wixl"
  VERBATIM)
add_custom_target(msi ALL DEPENDS ${TOLVAN_MSI})
# The icon is made by the saver's target, in another folder: the order comes from the targets.
add_dependencies(msi tolvan-scr tolvan-passwd)

# The package installed, installed again, upgraded, downgraded and removed under Wine, in the
# tests' own Wine prefix.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME msi_package
    COMMAND bash ${TOLVAN_ROOT}/tests/packaging/windows/msi_test.sh
            --wine-run ${CMAKE_CROSSCOMPILING_EMULATOR} --prefix ${TOLVAN_WINEPREFIX}
            --msi ${TOLVAN_MSI} --version ${PROJECT_VERSION}
            --make "${CMAKE_COMMAND} -DWIXL=${TOLVAN_WIXL} -DPASSWD=$<TARGET_FILE:tolvan-passwd> -DRULES=${TOLVAN_ROOT}/resources/Living.txt -DICON=${icon}" --make-script ${make_msi}
            --scr $<TARGET_FILE:tolvan-scr> --passwd $<TARGET_FILE:tolvan-passwd>
            --rules ${TOLVAN_ROOT}/resources/Living.txt
            --work ${CMAKE_CURRENT_BINARY_DIR}/msi-test)
  # Alone: it installs into the prefix every test shares, and while the package or an
  # administrator's Living.txt is there, the saver's tests that look for their rule lines would
  # find those (and the rule lines' own tests write the key the package writes).
  set_tests_properties(msi_package PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)
endif()
