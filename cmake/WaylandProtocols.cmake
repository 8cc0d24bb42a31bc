# tolvan_wayland_protocols(<sources-var> <xml>...): C code and client headers for Wayland
# protocols, made by wayland-scanner at build time into this folder's protocols/. Add the
# sources to a target and CMAKE_CURRENT_BINARY_DIR/protocols to its include path.
function(tolvan_wayland_protocols out)
  find_program(WAYLAND_SCANNER wayland-scanner)
  if(NOT WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-scanner is missing (Debian: libwayland-bin; scripts/install-deps installs it)")
  endif()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/protocols)
  file(MAKE_DIRECTORY ${generated})
  set(sources)
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(
      OUTPUT ${generated}/${name}-client-protocol.h ${generated}/${name}-protocol.c
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${generated}/${name}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${generated}/${name}-protocol.c
      DEPENDS ${xml} VERBATIM)
    list(APPEND sources ${generated}/${name}-client-protocol.h ${generated}/${name}-protocol.c)
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
