# Makes the MSI with wixl from tolvan-saver.wxs (script mode, so that the build and the
# package's test make it the same way):
#   cmake -DWIXL=wixl -DVERSION=1.0.0 -DSCR=tolvan.scr -DPASSWD=tolvan-passwd.exe
#         -DRULES=Living.txt -DICON=tolvan.ico -DOUTPUT=tolvan-saver.msi -P MakeMsi.cmake
# The product code is derived from the version alone (a name-based UUID), so that every build
# of one version is the same product and each version another.
foreach(var WIXL VERSION SCR PASSWD RULES ICON OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeMsi.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "MakeMsi.cmake: the version ${VERSION} is not MAJOR.MINOR.PATCH")
endif()
# A namespace of the package's own, never changed.
string(UUID product_code NAMESPACE 5D0C3E8A-2B71-4F6C-9A13-7E4D8B2C6F05
       NAME "tolvan-saver ${VERSION}" TYPE SHA1 UPPER)
# wixl 0.101 finds an icon only by a name relative to the folder it runs in: every file is
# copied into a folder of its own beside the package and named from there.
set(stage ${OUTPUT}.files)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY_FILE ${SCR} ${stage}/tolvan.scr)
file(COPY_FILE ${PASSWD} ${stage}/tolvan-passwd.exe)
file(COPY_FILE ${RULES} ${stage}/Living.txt)
file(COPY_FILE ${ICON} ${stage}/tolvan.ico)
get_filename_component(output ${OUTPUT} ABSOLUTE)
execute_process(
  COMMAND ${WIXL} --arch x64 -D Version=${VERSION} -D ProductCode=${product_code}
          -D ScrFile=tolvan.scr -D PasswdFile=tolvan-passwd.exe -D RulesFile=Living.txt
          -D IconFile=tolvan.ico -o ${output} ${CMAKE_CURRENT_LIST_DIR}/tolvan-saver.wxs
  WORKING_DIRECTORY ${stage}
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${stage})
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "wixl failed (${status})")
endif()
