# What a desktop shows of the saver: the launcher in the application menu (the about dialog,
# with actions for the password and a start of the saver), the medallion in the hicolor icon
# theme at every size artgen draws, and the entry software centres read.

install(FILES ${CMAKE_CURRENT_LIST_DIR}/tolvan-saver.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/com.example.vardenroll.TolvanSaver.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${TOLVAN_ROOT}/resources/art/tolvan-saver-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tolvan-saver.png)
endforeach()
