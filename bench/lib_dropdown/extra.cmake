# The item selector benchmark lays out and paints against QListView, the multi-column benchmark
# opens and types against QComboBox.
if(name STREQUAL "item_selector_bench" OR name STREQUAL "multicolumn_bench")
  zelk_bench_qt_peer(${name} Widgets)
endif()
