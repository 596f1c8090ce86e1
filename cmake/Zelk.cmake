include(${CMAKE_CURRENT_LIST_DIR}/ZelkSuites.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZelkPch.cmake)
# Helpers shared by every layer of the build.

# Warnings for our own code; errors where ZELK_WERROR is on (the project's scripts and CI).
function(zelk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Woverloaded-virtual -Wsuggest-override)
  if(ZELK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 reports -Wrestrict falsely on std::u16string concatenation at -O3 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
    # With the sanitizers at -O3 and -Os, g++ 12 also reports the same concatenation's copy as
    # overflowing (-Wstringop-overflow, or -Warray-bounds once that one is off): a bound above the
    # largest object, on a path no call takes. The builds without the sanitizers, and the sanitizer
    # builds at other levels, keep both warnings.
    if(ZELK_SANITIZE)
      set(optimized $<CONFIG:Release,MinSizeRel>)
      target_compile_options(${target} PRIVATE $<${optimized}:-Wno-stringop-overflow> $<${optimized}:-Wno-array-bounds>)
    endif()
  endif()
endfunction()

# zelk_fuzzed(<target>)
# In the fuzz build, code a fuzz target runs: compiled at -O1, as libFuzzer's targets usually are,
# with libFuzzer's coverage. The build's other programs (tests, demos, tools) are compiled at the
# build type's -O0, without coverage: they are built to be checked by clang, and their code at -O1
# under both sanitizers would take most of the build's time.
function(zelk_fuzzed target)
  if(ZELK_FUZZ)
    target_compile_options(${target} PRIVATE -O1 -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# zelk_fuzz(<library target> <name>[=<seed folder>]...)
# A libFuzzer program from fuzz/<name>.cpp beside the library for each name (ZELK_FUZZ builds only),
# and a test (label "fuzz") that runs it once over each of its seeds: those of the folder given
# (relative to fuzz/), or of fuzz/corpus/<name less "_fuzz"> where that folder exists, or the empty
# input alone.
function(zelk_fuzz library)
  if(NOT ZELK_FUZZ OR NOT TARGET ${library})
    return()
  endif()
  foreach(entry IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    string(REGEX REPLACE "_fuzz$" "" stem ${name})
    set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem}")
    list(LENGTH parts count)
    if(count GREATER 1)
      list(GET parts 1 folder)
      set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${folder}")
      if(NOT IS_DIRECTORY "${seeds}")
        message(FATAL_ERROR "zelk_fuzz: ${name}'s seed folder ${seeds} does not exist")
      endif()
    elseif(NOT IS_DIRECTORY "${seeds}")
      set(seeds "")
    endif()
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${library})
    zelk_fuzzed(${name})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    zelk_warnings(${name})
    add_dependencies(fuzz ${name})
    # -runs=0: each seed is run once as the corpus is read, and no input is made; the seed folder
    # stays as it is.
    add_test(NAME fuzz.${name} COMMAND ${name} -runs=0 -timeout=120 -rss_limit_mb=4096 ${seeds}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0")
  endforeach()
endfunction()

# Every executable target defined in a folder and the folders beneath it.
function(zelk_executables out dir)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    zelk_executables(below ${subdir})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every .cpp of the current folder, or of the given source folders beneath it.
function(zelk_glob out pattern)
  set(dirs ${ARGN})
  if(NOT dirs)
    set(dirs .)
  endif()
  set(found "")
  foreach(dir IN LISTS dirs)
    file(GLOB part CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${pattern})
    list(APPEND found ${part})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zelk_library(<target> [SUBDIRS <folders>...] [DEPS <targets>...] [PKG <pkg-config modules>...]
#              [PRECOMPILE <header>])
# One library per folder from every .cpp in it (or in its SUBDIRS, for a target spread over source
# folders); the repository root is the include root, so headers are included as
# "platform/rtl/SysUtils.h". A folder without sources yet gives no target. The sources that include
# the PRECOMPILE header load it precompiled (zelk_precompile).
function(zelk_library target)
  cmake_parse_arguments(Z "" "PRECOMPILE" "DEPS;PKG;LIBS;SUBDIRS" ${ARGN})
  zelk_glob(sources *.cpp ${Z_SUBDIRS})
  if(NOT sources)
    return()
  endif()
  # A library layer that has no sources yet has no target; skip it until it has.
  set(deps "")
  foreach(dep IN LISTS Z_DEPS)
    if(TARGET ${dep} OR NOT dep MATCHES "^lib_")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zelk>)
  target_link_libraries(${target} PUBLIC ${deps} ${Z_LIBS})
  foreach(pkg IN LISTS Z_PKG)
    string(MAKE_C_IDENTIFIER ${pkg} pkgid)
    zelk_link_pkg(${target} ${pkgid} ${pkg})
  endforeach()
  zelk_warnings(${target})
  zelk_fuzzed(${target})
  if(Z_PRECOMPILE)
    zelk_precompile(${target} ${Z_PRECOMPILE})
  endif()
  zelk_install_library(${target})
endfunction()

# zelk_link_pkg(<target> <id> <pkg-config module>...)
# Links the target privately with the modules as the imported target PkgConfig::<id>, and records
# them for the installed package, whose users link them too (a static library's own dependencies).
function(zelk_link_pkg target id)
  pkg_check_modules(${id} REQUIRED IMPORTED_TARGET ${ARGN})
  target_link_libraries(${target} PRIVATE PkgConfig::${id})
  string(JOIN " " modules ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ZELK_INSTALLED_PKG "${id}=${modules}")
endfunction()

# zelk_install_library(<target>)
# Installs a library layer into the CMake package "Zelk" as Zelk::<layer> (lib_grid: Zelk::grid,
# platform_rtl: Zelk::rtl), with the headers of its folder beneath include/zelk, as they are
# included in the build ("lib/grid/core/NeoStringGrid.h"). A library built with the sanitizers
# asks the programs that link it for the sanitizers' runtime.
function(zelk_install_library target)
  string(REGEX REPLACE "^(lib|platform)_" "" layer ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${layer})
  if(ZELK_SANITIZE)
    target_link_options(${target} INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
  endif()
  install(TARGETS ${target} EXPORT ZelkTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zelk/${folder}
          FILES_MATCHING PATTERN "*.h"
          PATTERN "tests" EXCLUDE PATTERN "testsupport" EXCLUDE PATTERN "fuzz" EXCLUDE PATTERN "demo" EXCLUDE)
endfunction()

# zelk_test_batches(<out> <target> <source>...)
# Sources that #include up to ZELK_TEST_BATCH test sources of one folder each, compiled in place of
# them: the sources of a batch parse their headers and generate the inline code those headers bring
# once instead of once each, which takes the suite's compile time down by about half. Each test
# source sees the data folder beside it as ZELK_TEST_DATA. A batch file is rewritten only when its
# list changes, so a rebuild compiles only the batch whose source changed. As the sources of a batch
# share one translation unit, a test source keeps its helpers apart from the others' (distinct names,
# or shared from a testsupport header) and opens a namespace whose names it uses rather than
# `using namespace` it, which would reach into the sources after it.
function(zelk_test_batches out target)
  set(batches "")
  set(content "")
  set(count 0)
  set(batch_dir "")
  foreach(src IN LISTS ARGN)
    get_filename_component(dir ${src} DIRECTORY)
    if(count EQUAL ZELK_TEST_BATCH OR NOT dir STREQUAL batch_dir)
      zelk_write_test_batch(batches ${target} "${content}")
      set(content "")
      set(count 0)
      set(batch_dir ${dir})
    endif()
    if(count EQUAL 0)
      string(APPEND content "// Generated by the build: test sources compiled as one.\n"
                            "#define ZELK_TEST_DATA \"${dir}/data\"\n")
    endif()
    string(APPEND content "#include \"${src}\"\n")
    math(EXPR count "${count} + 1")
  endforeach()
  zelk_write_test_batch(batches ${target} "${content}")
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# Appends to <list_var> a batch source of <target> with the given content, unless it is empty.
function(zelk_write_test_batch list_var target content)
  if(content STREQUAL "")
    return()
  endif()
  set(files ${${list_var}})
  list(LENGTH files index)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch${index}.cpp")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${content}" @ONLY)
  list(APPEND files ${file})
  set(${list_var} ${files} PARENT_SCOPE)
endfunction()

# The rule files of fontconfig that a Debian system enables by default, except the machine's and the
# user's own (50-user, 51-local) and those other font packages add.
set(ZELK_TEST_FONT_RULES_LIST
  /usr/share/fontconfig/conf.avail/10-hinting-slight.conf
  /usr/share/fontconfig/conf.avail/10-scale-bitmap-fonts.conf
  /usr/share/fontconfig/conf.avail/10-yes-antialias.conf
  /usr/share/fontconfig/conf.avail/11-lcdfilter-default.conf
  /etc/fonts/conf.avail/20-unhint-small-dejavu-lgc-sans-mono.conf
  /etc/fonts/conf.avail/20-unhint-small-dejavu-lgc-sans.conf
  /etc/fonts/conf.avail/20-unhint-small-dejavu-lgc-serif.conf
  /etc/fonts/conf.avail/20-unhint-small-dejavu-sans-mono.conf
  /etc/fonts/conf.avail/20-unhint-small-dejavu-sans.conf
  /etc/fonts/conf.avail/20-unhint-small-dejavu-serif.conf
  /usr/share/fontconfig/conf.avail/20-unhint-small-vera.conf
  /usr/share/fontconfig/conf.avail/30-metric-aliases.conf
  /usr/share/fontconfig/conf.avail/40-nonlatin.conf
  /usr/share/fontconfig/conf.avail/45-generic.conf
  /usr/share/fontconfig/conf.avail/45-latin.conf
  /usr/share/fontconfig/conf.avail/48-spacing.conf
  /usr/share/fontconfig/conf.avail/49-sansserif.conf
  /etc/fonts/conf.avail/57-dejavu-sans-mono.conf
  /etc/fonts/conf.avail/57-dejavu-sans.conf
  /etc/fonts/conf.avail/57-dejavu-serif.conf
  /etc/fonts/conf.avail/58-dejavu-lgc-sans-mono.conf
  /etc/fonts/conf.avail/58-dejavu-lgc-sans.conf
  /etc/fonts/conf.avail/58-dejavu-lgc-serif.conf
  /usr/share/fontconfig/conf.avail/60-generic.conf
  /usr/share/fontconfig/conf.avail/60-latin.conf
  /usr/share/fontconfig/conf.avail/65-fonts-persian.conf
  /usr/share/fontconfig/conf.avail/65-nonlatin.conf
  /usr/share/fontconfig/conf.avail/69-unifont.conf
  /usr/share/fontconfig/conf.avail/70-no-bitmaps.conf
  /usr/share/fontconfig/conf.avail/80-delicious.conf
  /usr/share/fontconfig/conf.avail/90-synthetic.conf)

# zelk_test_fonts()
# The fontconfig configuration of the test programs (see cmake/TestFonts.conf.in): the font files
# of every "fonts-" package in scripts/packages.txt linked into <build>/test-fonts/fonts, and the
# object library zelk_test_fonts that points each test program at it. Run once, at configure time;
# scripts/setup configures again after installing packages.
function(zelk_test_fonts)
  set(packages_file ${CMAKE_SOURCE_DIR}/scripts/packages.txt)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packages_file})
  set(root ${CMAKE_BINARY_DIR}/test-fonts)
  file(REMOVE_RECURSE ${root}/fonts)
  file(MAKE_DIRECTORY ${root}/fonts ${root}/cache)
  file(STRINGS ${packages_file} packages REGEX "^[ \t]*fonts-")
  foreach(package IN LISTS packages)
    string(STRIP "${package}" package)
    execute_process(COMMAND dpkg-query -L ${package} OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0)
      message(WARNING "${package} is not installed: the tests draw without its fonts (scripts/setup installs it)")
      continue()
    endif()
    string(REPLACE "\n" ";" files "${listing}")
    foreach(file IN LISTS files)
      if(file MATCHES "\\.(ttf|otf|ttc|pfb|pfa|otb)$" AND EXISTS "${file}" AND NOT IS_DIRECTORY "${file}")
        get_filename_component(name "${file}" NAME)
        file(CREATE_LINK "${file}" "${root}/fonts/${package}-${name}" SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  set(ZELK_TEST_FONT_DIR ${root}/fonts)
  set(ZELK_TEST_FONT_CACHE ${root}/cache)
  set(ZELK_TEST_FONT_RULES "")
  foreach(rule IN LISTS ZELK_TEST_FONT_RULES_LIST)
    string(APPEND ZELK_TEST_FONT_RULES "  <include ignore_missing=\"yes\">${rule}</include>\n")
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/TestFonts.conf.in ${root}/fonts.conf @ONLY)
  add_library(zelk_test_fonts OBJECT ${CMAKE_SOURCE_DIR}/cmake/TestFonts.cpp)
  target_compile_definitions(zelk_test_fonts PRIVATE ZELK_TEST_FONTCONFIG="${root}/fonts.conf")
  zelk_warnings(zelk_test_fonts)
endfunction()

# zelk_test_sources_alone(<test target> <source>...)
# The target tests-alone checks each test source of a batched build as a translation unit of its
# own, with the test target's flags, for what a batch hides: an include it lacks, or a helper it
# takes from a neighbour. A syntax check, not a compile: those faults are all found before code is
# generated, at a fraction of a compile's time. A source is checked again when it changes.
#
# GoogleTest's header, the largest part of most checks, is precompiled once per test target with
# its flags into a folder searched first. gcc reads the precompiled header only where the header is
# the first thing a source includes, directly or as the first include of its first header, which is
# the same as reading the header there; everywhere else it reads the folder's gtest/gtest.h, which
# leads on to the installed header. Each source is still checked with exactly the includes it names.
function(zelk_test_sources_alone target)
  set(check_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_alone)
  zelk_compile_command(compile ${target})
  # The folder of the precompiled header is searched before the target's own.
  set(check ${compile})
  list(INSERT check 1 -I${check_dir}/pch)
  # Precompiled from a file that includes it, so that the header stays a system header whose
  # templates bring no warnings, as where a source includes it.
  set(pch ${check_dir}/pch/gtest/gtest.h.gch)
  file(CONFIGURE OUTPUT ${check_dir}/pch/gtest/gtest.h CONTENT "#include_next <gtest/gtest.h>\n")
  file(CONFIGURE OUTPUT ${check_dir}/gtest-pch.h CONTENT "#include <gtest/gtest.h>\n")
  add_custom_command(OUTPUT ${pch}
    COMMAND ${ZELK_CCACHE} ${compile} -x c++-header ${check_dir}/gtest-pch.h -o ${pch} -MD -MF ${pch}.d -MT ${pch}
    DEPFILE ${pch}.d
    COMMENT "Precompiling GoogleTest's header for the checks of ${target}'s sources" COMMAND_EXPAND_LISTS VERBATIM)
  set(stamps "")
  foreach(src IN LISTS ARGN)
    get_filename_component(dir ${src} DIRECTORY)
    get_filename_component(name ${src} NAME_WE)
    zelk_syntax_check(stamps ${check_dir}/${name}.checked ${name} ${src} DEPENDS ${pch}
                      COMMAND ${check} -DZELK_TEST_DATA="${dir}/data" -fsyntax-only ${src})
  endforeach()
  zelk_syntax_checks(${target}_alone ${stamps})
endfunction()

# zelk_tests(<library target> [SUBDIRS <folders>...] [LIBS <extra>...] [LABELS <label>...]
#            [PRECOMPILE <header>])
# One GoogleTest executable from tests/*.cpp beside the library (in each of its SUBDIRS),
# registered with ctest, its suites carrying the LABELS. Its batches load GoogleTest's header and
# the PRECOMPILE header precompiled; tests-alone still checks each source with its own includes.
function(zelk_tests target)
  cmake_parse_arguments(Z "" "PRECOMPILE" "LIBS;PKG;SUBDIRS;LABELS" ${ARGN})
  if(NOT ZELK_TESTS OR NOT TARGET ${target})
    return()
  endif()
  set(test_dirs "")
  foreach(dir IN LISTS Z_SUBDIRS)
    list(APPEND test_dirs ${dir}/tests)
  endforeach()
  if(NOT test_dirs)
    set(test_dirs tests)
  endif()
  zelk_glob(sources *.cpp ${test_dirs})
  if(NOT sources)
    return()
  endif()
  if(ZELK_TEST_BATCH GREATER 1)
    zelk_test_batches(compiled ${target}_tests ${sources})
    # The sources stay in the target, as files an IDE lists but the build compiles only as parts
    # of the batches.
    set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  else()
    set(compiled "")
    # Each test source sees the data folder beside it.
    foreach(src IN LISTS sources)
      get_filename_component(dir ${src} DIRECTORY)
      set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS ZELK_TEST_DATA="${dir}/data")
    endforeach()
  endif()
  add_executable(${target}_tests ${compiled} ${sources})
  if(ZELK_TEST_BATCH GREATER 1)
    # g++ takes an included source for a header and warns on every fixture of its anonymous
    # namespace that a test class derives from.
    target_compile_options(${target}_tests PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    zelk_test_sources_alone(${target}_tests ${sources})
  endif()
  if(Z_PRECOMPILE AND ZELK_TEST_BATCH GREATER 1)
    zelk_precompile_for(${target}_tests "${compiled}" "<gtest/gtest.h>" "\"${Z_PRECOMPILE}\"")
  endif()
  target_link_libraries(${target}_tests PRIVATE ${target} ${Z_LIBS} GTest::gtest GTest::gmock GTest::gtest_main
                        zelk_test_fonts)
  foreach(pkg IN LISTS Z_PKG)
    string(MAKE_C_IDENTIFIER ${pkg} pkgid)
    pkg_check_modules(${pkgid} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${target}_tests PRIVATE PkgConfig::${pkgid})
  endforeach()
  target_compile_definitions(${target}_tests PRIVATE ZELK_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output"
    ZELK_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/scripts/lsan.supp"
    ZELK_ON_XVFB="${CMAKE_SOURCE_DIR}/scripts/on-xvfb")
  # ctest starts the program once per test: a position-dependent program skips the million or so
  # start-up relocations of a position-independent one, a third of its start-up time.
  target_link_options(${target}_tests PRIVATE -no-pie)
  zelk_warnings(${target}_tests)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
  zelk_discover_suites(${target}_tests ENVIRONMENT "ZELK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output" LABELS ${Z_LABELS})
endfunction()

# zelk_resources(<target> [<type>:]<name>=<file> ...)
# Compiles files into the program's resource table (RegisterResource, TResourceStream). A name of
# digits is a resource number. The type follows the extension unless given: .bmp BITMAP,
# .ico GROUP_ICON, .cur GROUP_CURSOR, anything else RCDATA; a given type is one of BITMAP, RCDATA,
# ICON, CURSOR, GROUP_ICON, GROUP_CURSOR, STRING, "#<number>" or any other word. The whole file is
# stored (a bitmap keeps its file header). Relative paths are taken from the current source folder.
# The entries register themselves before main; for a library target they travel with it into every
# program that links it.
function(zelk_resources target)
  set(types_BITMAP "#2")
  set(types_RCDATA "#10")
  set(types_ICON "#3")
  set(types_CURSOR "#1")
  set(types_GROUP_ICON "#14")
  set(types_GROUP_CURSOR "#12")
  set(types_STRING "#6")
  set(manifest "")
  set(files "")
  foreach(entry IN LISTS ARGN)
    if(NOT entry MATCHES "^(([^:=]+):)?([^=]+)=(.+)$")
      message(FATAL_ERROR "zelk_resources: '${entry}' is not [type:]name=file")
    endif()
    set(type "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    set(file "${CMAKE_MATCH_4}")
    if(NOT IS_ABSOLUTE "${file}")
      set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endif()
    if(type STREQUAL "")
      get_filename_component(ext "${file}" LAST_EXT)
      string(TOLOWER "${ext}" ext)
      if(ext STREQUAL ".bmp")
        set(type BITMAP)
      elseif(ext STREQUAL ".ico")
        set(type GROUP_ICON)
      elseif(ext STREQUAL ".cur")
        set(type GROUP_CURSOR)
      else()
        set(type RCDATA)
      endif()
    endif()
    string(TOUPPER "${type}" utype)
    if(DEFINED types_${utype})
      set(type "${types_${utype}}")
    endif()
    if(name MATCHES "^[0-9]+$")
      set(name "#${name}")
    endif()
    string(APPEND manifest "${type}\n${name}\n${file}\n")
    list(APPEND files "${file}")
  endforeach()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/zelk_resources")
  set(list_file "${dir}/${target}.txt")
  set(out "${dir}/${target}_resources.cpp")
  file(MAKE_DIRECTORY "${dir}")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${manifest}")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DZELK_EMBED_MANIFEST=${list_file} -DZELK_EMBED_OUTPUT=${out}
            -P "${CMAKE_SOURCE_DIR}/cmake/Zelk.cmake"
    DEPENDS ${files} "${list_file}" "${CMAKE_SOURCE_DIR}/cmake/Zelk.cmake"
    COMMENT "Embedding resources of ${target}" VERBATIM)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE "${out}")
  else()
    # A library's archive would drop an object nothing refers to: hand the object itself to every
    # program that links the library.
    # The installed package carries the object beside the libraries.
    add_library(${target}_resources OBJECT "${out}")
    target_include_directories(${target}_resources PRIVATE ${CMAKE_SOURCE_DIR})
    set(installed ${CMAKE_INSTALL_LIBDIR}/zelk/${target}_resources.o)
    target_link_libraries(${target} INTERFACE $<BUILD_INTERFACE:$<TARGET_OBJECTS:${target}_resources>>
                                              $<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${installed}>)
    add_dependencies(${target} ${target}_resources)
    install(FILES $<TARGET_OBJECTS:${target}_resources> DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelk
            RENAME ${target}_resources.o)
  endif()
endfunction()

# Script mode of zelk_resources: writes the C++ file that registers the listed files.
function(zelk_embed_generate manifest output)
  file(STRINGS "${manifest}" lines ENCODING UTF-8)
  set(code "// Generated by zelk_resources; do not edit.\n#include \"platform/rtl/Streams.h\"\n\nnamespace {\n")
  set(register "")
  set(index 0)
  list(LENGTH lines count)
  while(index LESS count)
    list(GET lines ${index} type)
    math(EXPR i1 "${index} + 1")
    math(EXPR i2 "${index} + 2")
    list(GET lines ${i1} name)
    list(GET lines ${i2} file)
    math(EXPR n "${index} / 3")
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND code "const unsigned char data${n}[] = {${bytes}0};\n")
    foreach(var type name)
      string(REPLACE "\\" "\\\\" ${var} "${${var}}")
      string(REPLACE "\"" "\\\"" ${var} "${${var}}")
    endforeach()
    string(APPEND register "    RegisterResource(StringView(u\"${name}\"), StringView(u\"${type}\"), std::span<const Byte>(data${n}, ${size}));\n")
    math(EXPR index "${index} + 3")
  endwhile()
  string(APPEND code "\nstruct Registrar {\n  Registrar() {\n${register}  }\n} registrar;\n\n}  // namespace\n")
  file(WRITE "${output}.tmp" "${code}")
  file(COPY_FILE "${output}.tmp" "${output}" ONLY_IF_DIFFERENT)
  file(REMOVE "${output}.tmp")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND ZELK_EMBED_MANIFEST)
  zelk_embed_generate("${ZELK_EMBED_MANIFEST}" "${ZELK_EMBED_OUTPUT}")
endif()
