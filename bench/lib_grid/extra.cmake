# The grid benchmarks (plain and mixed cells, and the full viewport) paint against QTableView; the
# scroll benchmark runs without its peer when Qt is missing; the edit and Tab benchmarks edit and
# move against QTableView; the CSV benchmark writes and reads against QTextStream, the clipboard
# benchmark copies and pastes text against QString; the rows benchmark
# inserts and removes against QStandardItemModel; the binary stream benchmark saves and loads against
# QDataStream; the filter benchmark scrolls a filtered grid against QTableView over
# QSortFilterProxyModel; the nodes benchmark contracts and expands a tree against QTreeView; the
# auto-size benchmark sizes columns to their contents against QHeaderView; the filter list
# benchmark builds a column's sorted distinct values against a QSet and QCollator; the print
# benchmark prints to PDF against QTextDocument on a QPrinter; the group benchmark groups rows
# against QSortFilterProxyModel and a two-level QStandardItemModel; the selection benchmark
# queries disjunct cells against QItemSelectionModel and removes duplicates against QSet; the sort
# benchmark sorts a million rows against QSortFilterProxyModel; the grid dropdown benchmark opens
# its popup and narrows it down as you type against QComboBox over QSortFilterProxyModel; the find
# benchmark searches ten million cells against QAbstractItemModel::match; the search benchmark
# narrows down key by key against QSortFilterProxyModel's fixed-string filter; the group page
# benchmark times the grouping page's commands against the plain limit (Qt starts it as the others);
# the default page benchmark times the page's saves and keys against the plain limit, the clipboard
# page benchmark its clipboard commands, the open files benchmark the opening of the page's own
# files against the plain limit, the paste insert benchmark an inserting paste (Qt starts them as
# the others).
if(name STREQUAL "basegrid_bench" OR name STREQUAL "neogrid_bench" OR name STREQUAL "neogrid_cells_bench" OR
   name STREQUAL "neogrid_paint_bench")
  zelk_bench_qt_peer(${name} Widgets)
elseif(name STREQUAL "neogrid_scroll_bench")
  zelk_bench_qt_peer(${name} Widgets OPTIONAL)
elseif(name STREQUAL "neogrid_edit_bench" OR name STREQUAL "neogrid_tab_bench")
  zelk_bench_qt_peer(${name} Widgets)
elseif(name STREQUAL "neogrid_csv_bench" OR name STREQUAL "neogrid_clipboard_bench" OR
       name STREQUAL "neogrid_filterlist_bench" OR name STREQUAL "neogrid_selection_bench" OR
       name STREQUAL "neogrid_find_bench")
  zelk_bench_qt_peer(${name} Core)
elseif(name STREQUAL "neogrid_rows_bench" OR name STREQUAL "neogrid_binstream_bench")
  zelk_bench_qt_peer(${name} Gui)
elseif(name STREQUAL "neogrid_filter_bench" OR name STREQUAL "neogrid_nodes_bench" OR
       name STREQUAL "neogrid_autosize_bench" OR name STREQUAL "neogrid_group_bench" OR
       name STREQUAL "neogrid_grouppage_bench" OR name STREQUAL "neogrid_defaultpage_bench" OR
       name STREQUAL "neogrid_sort_bench" OR name STREQUAL "griddropdown_bench" OR
       name STREQUAL "neogrid_search_bench" OR name STREQUAL "neogrid_clipboardpage_bench" OR
       name STREQUAL "neogrid_openfiles_bench" OR name STREQUAL "neogrid_pasteinsert_bench")
  zelk_bench_qt_peer(${name} Widgets)
elseif(name STREQUAL "neogrid_print_bench")
  zelk_bench_qt_peer(${name} PrintSupport)
elseif((name STREQUAL "neogrid_office_doc_bench" OR name STREQUAL "neogrid_workbook_bench") AND
       TARGET platform_office_module)
  # The word processor is LibreOffice through the module the program loads by name.
  add_dependencies(bench_${name} platform_office_module)
endif()
# The default page's benchmarks and the print pages benchmark build the page's grid from the demo's
# data.
if(name STREQUAL "neogrid_defaultpage_bench" OR name STREQUAL "neogrid_print_pages_bench" OR
   name STREQUAL "neogrid_clipboardpage_bench" OR name STREQUAL "neogrid_workbook_bench" OR
   name STREQUAL "neogrid_print_all_bench" OR name STREQUAL "neogrid_openfiles_bench" OR
   name STREQUAL "neogrid_pasteinsert_bench")
  target_sources(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/lib/grid/demo/DemoData.cpp)
endif()
# The pages' commands benchmark starts the demo's own pages: every source of the demo but its main.
if(name STREQUAL "neogrid_pagecommands_bench")
  set(pagecommands_demo DemoPages DemoPage DemoCommands DemoActions DemoProgress DemoData PrintPreviewForm DefaultPage
      GridDropDownPage CellsPage TextsPage FilterPage SortPage SearchPage NodesPage GroupPage EditorsPage
      ClipboardPage DragDropPage PrintPreviewPage)
  list(TRANSFORM pagecommands_demo PREPEND ${CMAKE_SOURCE_DIR}/lib/grid/demo/)
  list(TRANSFORM pagecommands_demo APPEND .cpp)
  target_sources(bench_${name} PRIVATE ${pagecommands_demo})
endif()
# The print-all benchmark's limit writes its PDF with Cairo itself.
if(name STREQUAL "neogrid_print_all_bench")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(bench_cairo_pdf REQUIRED IMPORTED_TARGET cairo-pdf)
  target_link_libraries(bench_${name} PRIVATE PkgConfig::bench_cairo_pdf)
endif()
# The open files benchmark's limit for XML streams the file with libxml2's reader.
if(name STREQUAL "neogrid_openfiles_bench")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(bench_libxml2 REQUIRED IMPORTED_TARGET libxml-2.0)
  target_link_libraries(bench_${name} PRIVATE PkgConfig::bench_libxml2)
endif()
