# The number format benchmark runs against QLocale and QDateTime formatting the same values.
if(name STREQUAL "excel_format_bench")
  zelk_bench_qt_peer(${name} Core)
endif()
