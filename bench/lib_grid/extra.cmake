# The grid benchmarks paint against QTableView; the scroll benchmark runs without its peer when Qt
# is missing; the edit benchmark edits against QTableView; the CSV
# benchmark writes and reads against QTextStream; the rows benchmark inserts and removes against QStandardItemModel;
# the binary stream benchmark saves and loads against QDataStream.
if(name STREQUAL "basegrid_bench" OR name STREQUAL "neogrid_bench")
  zelk_bench_qt_peer(${name} Widgets)
elseif(name STREQUAL "neogrid_scroll_bench")
  zelk_bench_qt_peer(${name} Widgets OPTIONAL)
elseif(name STREQUAL "neogrid_edit_bench")
  zelk_bench_qt_peer(${name} Widgets)
elseif(name STREQUAL "neogrid_csv_bench")
  zelk_bench_qt_peer(${name} Core)
elseif(name STREQUAL "neogrid_rows_bench" OR name STREQUAL "neogrid_binstream_bench")
  zelk_bench_qt_peer(${name} Gui)
endif()
