# Precompiled headers: a header that most sources of a target include, and that takes most of
# their compile time to parse, is parsed once per target and loaded by each of those sources.
#
# CMake's own precompiled headers mark the header as a system header, which silences every warning
# in our headers and in the templates they define; ours are built by a command of the target's own
# flags, so that a warning in a precompiled header fails the build as anywhere else.
#
# They serve the checking build (gcc, -Og, the sanitizers), where parsing is most of a compile.
# Other builds parse the headers in each source: clang 14 reports private fields unused in the
# sources that load a class from a precompiled header, and at -O3 gcc 12 reports stringop-overflow
# warnings in string code inlined from a precompiled header that it does not report when it parses
# the same header.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND ZELK_SANITIZE)
  set(ZELK_PRECOMPILE ON)
else()
  set(ZELK_PRECOMPILE OFF)
endif()

# zelk_direct_includes(<out> <file>)
# The files of the checkout that <file> names in an #include "...": each looked up beside <file>,
# then at the checkout's root; one inside #if counts as included.
function(zelk_direct_includes out file)
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
    foreach(base ${dir} ${CMAKE_SOURCE_DIR})
      cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE path)
      if(EXISTS ${path})
        list(APPEND found ${path})
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zelk_included(<out> <file>)
# The files of the checkout that <file> includes, directly or through the files it includes.
function(zelk_included out file)
  set(pending ${file})
  set(seen "")
  while(pending)
    list(POP_FRONT pending next)
    zelk_direct_includes(includes ${next})
    foreach(path IN LISTS includes)
      if(NOT path IN_LIST seen)
        list(APPEND seen ${path})
        list(APPEND pending ${path})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# zelk_including(<out> <header> <file>...)
# The files among <file>... that include <header> (an absolute path), directly or through the
# files of the checkout they include.
function(zelk_including out header)
  set(pending ${ARGN})
  set(seen "")
  while(pending)
    list(POP_FRONT pending file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${file})
    zelk_direct_includes(includes ${file})
    foreach(path IN LISTS includes)
      # Who includes each file, to walk back from the header.
      list(APPEND zelk_included_by_${path} ${file})
    endforeach()
    list(APPEND pending ${includes})
  endwhile()
  set(found "")
  set(pending ${header})
  while(pending)
    list(POP_FRONT pending file)
    foreach(includer IN LISTS zelk_included_by_${file})
      if(NOT includer IN_LIST found)
        list(APPEND found ${includer})
        list(APPEND pending ${includer})
      endif()
    endforeach()
  endwhile()
  set(result "")
  foreach(file IN LISTS ARGN)
    if(file IN_LIST found)
      list(APPEND result ${file})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The compiler and the flags a source of <target> is compiled with, as a list of generator
# expressions: the build type's flags, the flags given to C++ sources alone, the language standard,
# position-independent code, and the target's definitions, include folders and options with those
# its libraries hand on.
function(zelk_compile_command out target)
  string(TOUPPER "CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE}" flags_var)
  separate_arguments(base_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${${flags_var}}")
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(pic ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  else()
    set(pic ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
  endif()
  set(defs "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>>")
  set(includes "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>>")
  set(${out} ${CMAKE_CXX_COMPILER} ${base_flags} ${ZELK_CXX_ONLY_FLAGS} -std=c++${CMAKE_CXX_STANDARD}
      "$<$<BOOL:$<TARGET_PROPERTY:${target},POSITION_INDEPENDENT_CODE>>:${pic}>"
      "$<$<BOOL:${defs}>:-D$<JOIN:${defs},$<SEMICOLON>-D>>"
      "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>"
      "$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>" PARENT_SCOPE)
endfunction()

# zelk_precompile_for(<target> <sources> <header>...)
# Precompiles the headers (operands of #include: "lib/x/Y.h" or <gtest/gtest.h>) together with
# <target>'s flags and has each of <sources> load them before its first line. gcc checks that the
# precompiled header was made with flags that fit the source's, and -Winvalid-pch turns one it
# cannot use into an error rather than a slow build.
function(zelk_precompile_for target sources)
  if(NOT ZELK_PRECOMPILE)
    return()
  endif()
  set(pch_header ${CMAKE_CURRENT_BINARY_DIR}/${target}_pch/precompiled.h)
  set(pch ${pch_header}.gch)
  list(TRANSFORM ARGN PREPEND "#include ")
  string(JOIN "\n" content ${ARGN})
  file(CONFIGURE OUTPUT ${pch_header} CONTENT "${content}\n")
  zelk_compile_command(compile ${target})
  add_custom_command(OUTPUT ${pch}
    COMMAND ${ZELK_CCACHE} ${compile} -x c++-header ${pch_header} -o ${pch} -MD -MF ${pch}.d -MT ${pch}
    DEPFILE ${pch}.d
    COMMENT "Precompiling the headers of ${target}" COMMAND_EXPAND_LISTS VERBATIM)
  target_sources(${target} PRIVATE ${pch})
  set_property(SOURCE ${sources} APPEND PROPERTY COMPILE_OPTIONS -Winvalid-pch -include ${pch_header})
  set_property(SOURCE ${sources} APPEND PROPERTY OBJECT_DEPENDS ${pch})
endfunction()

# zelk_precompile(<target> <header>)
# Precompiles <header> (a path from the checkout's root) for the sources of <target> that include
# it, directly or through other headers; the other sources are compiled as they are, so that none
# sees a declaration it does not include. A source used to check that the header of its own name
# needs nothing included before it; where the precompiled header comes first that goes unseen, so
# tests-alone checks each header of the current folder that <header> includes on its own.
function(zelk_precompile target header)
  if(NOT ZELK_PRECOMPILE)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  zelk_including(users ${CMAKE_SOURCE_DIR}/${header} ${sources})
  if(NOT users)
    return()
  endif()
  zelk_precompile_for(${target} "${users}" "\"${header}\"")
  zelk_included(headers ${CMAKE_SOURCE_DIR}/${header})
  list(FILTER headers INCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/")
  zelk_headers_alone(${target} ${headers})
endfunction()

# zelk_syntax_checks(<check target> <stamps>)
# Adds <check target>, made of the checks whose stamps are given, to the target tests-alone.
function(zelk_syntax_checks check_target)
  if(NOT TARGET tests-alone)
    add_custom_target(tests-alone)
  endif()
  add_custom_target(${check_target} DEPENDS ${ARGN})
  add_dependencies(tests-alone ${check_target})
endfunction()

# zelk_syntax_check(<stamps var> <stamp> <name> <file> [DEPENDS <files>...] COMMAND <check>...)
# One check of tests-alone: <check>, a syntax-only compile of <file>, run again when <file>, a file
# it includes or one of DEPENDS changes; <stamp> is appended to the list <stamps var>.
function(zelk_syntax_check stamps_var stamp name file)
  cmake_parse_arguments(C "" "" "DEPENDS;COMMAND" ${ARGN})
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${C_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${file} ${C_DEPENDS} IMPLICIT_DEPENDS CXX ${file}
    COMMENT "Checking ${name} alone" COMMAND_EXPAND_LISTS VERBATIM)
  set(${stamps_var} ${${stamps_var}} ${stamp} PARENT_SCOPE)
endfunction()

# zelk_headers_alone(<target> <header>...)
# The target tests-alone checks each header (an absolute path) as the only include of a
# translation unit, with <target>'s flags. A header is checked again when it or a file it includes
# changes.
function(zelk_headers_alone target)
  zelk_compile_command(compile ${target})
  set(check_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers_alone)
  file(MAKE_DIRECTORY ${check_dir})
  set(stamps "")
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${header})
    string(MAKE_C_IDENTIFIER ${name} stamp)
    zelk_syntax_check(stamps ${check_dir}/${stamp}.checked ${name} ${header}
                      COMMAND ${compile} -fsyntax-only -include ${header} -x c++ /dev/null)
  endforeach()
  zelk_syntax_checks(${target}_headers_alone ${stamps})
endfunction()
