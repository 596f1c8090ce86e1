# The number format benchmark runs against QLocale and QDateTime formatting the same values; without
# Qt it is left out.
if(name STREQUAL "excel_format_bench")
  find_package(Qt5 QUIET COMPONENTS Core)
  if(Qt5Core_FOUND)
    target_link_libraries(bench_${name} PRIVATE Qt5::Core)
    set_target_properties(bench_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    message(STATUS "bench_${name} left out: Qt 5 Core not found")
    set_target_properties(bench_${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endif()
