# The program's Windows icon: the medallion as artgen draws it for the desktop's icon theme,
# each size drawn for itself (a 16 x 16 scaled down from 32 loses the monogram). Dialogs carry
# the 16 and the 32 in their captions; Explorer shows the 48. Every size as 32-bit colour with
# alpha, however few colours a small one has.
find_program(TOLVAN_MAGICK_CONVERT NAMES convert REQUIRED)

function(tolvan_medallion_icon output)
  set(pngs)
  foreach(size 48 32 16)
    list(APPEND pngs ${TOLVAN_ROOT}/resources/art/tolvan-saver-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${TOLVAN_MAGICK_CONVERT} ${pngs} -type TrueColorAlpha ${output}
    DEPENDS ${pngs}
    VERBATIM)
endfunction()

# The medallion at Size as bare RGBA bytes, rows from the top, for tests to compare with.
function(tolvan_medallion_pixels size output)
  set(png ${TOLVAN_ROOT}/resources/art/tolvan-saver-${size}.png)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TOLVAN_MAGICK_CONVERT} ${png} -depth 8 rgba:${output}
    DEPENDS ${png}
    VERBATIM)
endfunction()
