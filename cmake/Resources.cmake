# Embeds files in a target at build time:
#   tolvan_embed_resources(TARGET app [NAME forms] FILES resources/Tolvmain.dfm ...)
# Each file is found at run time by its base file name: FindResource("Tolvmain.dfm").
# The generated source registers the files when the program starts. When TARGET is a static
# library, the program says TOLVAN_USE_RESOURCES(<NAME>); once (NAME defaults to TARGET) so
# the linker keeps that source. TARGET must link tolvan_core.
#
# The same file, run with cmake -P, is the generator.

if(DEFINED TOLVAN_EMBED_OUTPUT)
  string(REPLACE "|" ";" files "${TOLVAN_EMBED_FILES}")
  set(arrays "")
  set(registrations "")
  set(index 0)
  foreach(file ${files})
    get_filename_component(base ${file} NAME)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Line breaks every 32 bytes keep the generated file readable by editors and diff tools.
    string(REPEAT "0x..," 32 line)
    string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
    string(APPEND arrays "const unsigned char File${index}[] = {\n${bytes}0x00};\n")
    string(APPEND registrations
      "    RegisterResource(\"${base}\", std::string_view(reinterpret_cast<const char*>(File${index}), ${size}));\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE ${TOLVAN_EMBED_OUTPUT}.tmp
"// Generated from the embedded files by cmake/Resources.cmake; do not edit.
#include <string_view>

#include \"platform/core/Resources.h\"

namespace {
${arrays}}  // namespace

void TolvanRegisterResources_${TOLVAN_EMBED_NAME}() {
  [[maybe_unused]] static const bool registered = [] {
${registrations}    return true;
  }();
}

namespace {
[[maybe_unused]] const bool RegisteredAtStart = (TolvanRegisterResources_${TOLVAN_EMBED_NAME}(), true);
}  // namespace
")
  file(COPY_FILE ${TOLVAN_EMBED_OUTPUT}.tmp ${TOLVAN_EMBED_OUTPUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${TOLVAN_EMBED_OUTPUT}.tmp)
  return()
endif()

set(TOLVAN_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(tolvan_embed_resources)
  cmake_parse_arguments(ARG "" "TARGET;NAME" "FILES" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_FILES)
    message(FATAL_ERROR "tolvan_embed_resources needs TARGET and FILES")
  endif()
  if(NOT ARG_NAME)
    set(ARG_NAME ${ARG_TARGET})
  endif()
  string(MAKE_C_IDENTIFIER "${ARG_NAME}" name)
  set(paths "")
  set(bases "")
  foreach(file ${ARG_FILES})
    get_filename_component(path ${file} ABSOLUTE)
    get_filename_component(base ${file} NAME)
    if(base IN_LIST bases)
      message(FATAL_ERROR "tolvan_embed_resources: two files named ${base}")
    endif()
    list(APPEND bases ${base})
    list(APPEND paths ${path})
  endforeach()
  string(REPLACE ";" "|" joined "${paths}")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/resources_${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DTOLVAN_EMBED_OUTPUT=${output} -DTOLVAN_EMBED_NAME=${name}
            -DTOLVAN_EMBED_FILES=${joined} -P ${TOLVAN_RESOURCES_SCRIPT}
    DEPENDS ${paths} ${TOLVAN_RESOURCES_SCRIPT}
    COMMENT "Embedding ${bases}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${output})
endfunction()
