# The grid benchmark measures against Qt and FLTK; without them it is left out of the build.
if(name STREQUAL "grid_bench")
  find_package(Qt5 QUIET COMPONENTS Widgets)
  find_path(ZELK_FLTK_INCLUDE FL/Fl_Table.H)
  find_library(ZELK_FLTK_LIBRARY NAMES fltk)
  if(Qt5Widgets_FOUND AND ZELK_FLTK_INCLUDE AND ZELK_FLTK_LIBRARY)
    target_sources(bench_${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GridBenchFltk.cc)
    target_include_directories(bench_${name} SYSTEM PRIVATE ${ZELK_FLTK_INCLUDE})
    target_link_libraries(bench_${name} PRIVATE Qt5::Widgets ${ZELK_FLTK_LIBRARY})
    set_target_properties(bench_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    message(STATUS "bench_grid_bench left out: Qt 5 Widgets or FLTK 1.3 not found")
    set_target_properties(bench_${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endif()

# The rich edit benchmark lays the same text out with Pango directly as its reference.
if(name STREQUAL "richedit_bench")
  pkg_check_modules(bench_ui_pangocairo REQUIRED IMPORTED_TARGET pangocairo)
  target_link_libraries(bench_${name} PRIVATE PkgConfig::bench_ui_pangocairo)
endif()

# The printer benchmark measures against Qt's PDF writer.
if(name STREQUAL "printer_bench")
  zelk_bench_qt_peer(${name} Gui)
endif()

# The message pump benchmark pumps against Qt's event loop with a shown widget.
if(name STREQUAL "message_pump_bench")
  zelk_bench_qt_peer(${name} Widgets)
endif()
