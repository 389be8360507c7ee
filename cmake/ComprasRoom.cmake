# One library per room: the sources listed, and the data files listed (.sql, .json, .tsv,
# .layout, .png, .svg) as a Qt resource under ":/<room path>/", so that statements and layouts
# stay files beside their owner. Both lists are explicit, one file per line and sorted: a new
# file is a new line (a merge conflict at worst is two lines), never a reconfigure nobody asked
# for.
#
#   compras_room(TARGET compras_session [TYPE STATIC|SHARED] DEPS compras_db Qt6::Core
#     SOURCES
#       SessionUtilities.cpp
#       SessionUtilities.h
#     DATA
#       NomeEmpresa.sql)
#
# COMPILED lists files the build writes from the data files (in the room's build folder, under
# their own names there): a resource of their own, "<room>_compiled", stored uncompressed so
# that a reader can take them in place (QResource::data), with nothing of odd size before them.
#
# Headers are included by their path from the source root ("platform/db/Query.h"), the public
# include directory every room declares; which rooms a room may include is what it links
# (DEPS, PUBLIC), and the include check tests/layers holds every #include to that.
function(compras_room)
  cmake_parse_arguments(R "" "TARGET;TYPE" "DEPS;SOURCES;DATA;COMPILED" ${ARGN})
  if(NOT R_TYPE)
    set(R_TYPE STATIC)
  endif()
  set(sources ${R_SOURCES})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A room of data files only still links, as an empty library.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}_empty.cpp "// A room without classes.\nnamespace {}\n")
    list(APPEND R_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}_empty.cpp)
  endif()
  add_library(${R_TARGET} ${R_TYPE} ${R_SOURCES})
  target_link_libraries(${R_TARGET} PUBLIC ${R_DEPS})
  target_include_directories(${R_TARGET} PUBLIC ${PROJECT_SOURCE_DIR})
  compras_layer(${R_TARGET})
  if(R_DATA)
    file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    qt_add_resources(${R_TARGET} "${R_TARGET}_data" PREFIX "/${prefix}" FILES ${R_DATA})
    set_property(GLOBAL APPEND PROPERTY COMPRAS_ROOM_RESOURCES "${R_TARGET}")
  endif()
  if(R_COMPILED)
    file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    qt_add_resources(${R_TARGET} "${R_TARGET}_compiled" PREFIX "/${prefix}" BASE ${CMAKE_CURRENT_BINARY_DIR}
      OPTIONS --no-compress FILES ${R_COMPILED})
    set_property(GLOBAL APPEND PROPERTY COMPRAS_ROOM_COMPILED_RESOURCES "${R_TARGET}")
  endif()
endfunction()

# Puts a target of the house in the include check's data: its sources and the project targets
# it links (plus those named in its COMPRAS_USES property). Rooms are registered by compras_room(); hand-written targets call it themselves.
function(compras_layer target)
  set_property(GLOBAL APPEND PROPERTY COMPRAS_LAYER_TARGETS ${target})
endfunction()

# Writes ${CMAKE_BINARY_DIR}/layers.tsv, one line per registered target:
#   target<TAB>linked project targets (comma-separated)<TAB>its sources, relative to the source root
# Called once at the end of the top-level CMakeLists.txt, when every target exists.
function(compras_write_layers)
  get_property(targets GLOBAL PROPERTY COMPRAS_LAYER_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    # A target that compiles against another it cannot link itself names it in COMPRAS_USES.
    get_target_property(uses ${target} COMPRAS_USES)
    set(linked "")
    foreach(link IN LISTS links interface uses)
      # "$<LINK_LIBRARY:WHOLE_ARCHIVE,compras_module>" and "$<LINK_ONLY:x>" name a target too.
      string(REGEX REPLACE "^\\$<[A-Z_]+:([A-Z_]+,)?([^>]+)>$" "\\2" link "${link}")
      if(link IN_LIST targets AND NOT link IN_LIST linked)
        list(APPEND linked ${link})
      endif()
    endforeach()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(relative "")
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} generated)
      if(NOT generated AND source MATCHES "\\.(cpp|h|c)$")
        file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
        list(APPEND relative ${source})
      endif()
    endforeach()
    list(JOIN linked "," linked)
    list(JOIN relative "," relative)
    string(APPEND lines "${target}\t${linked}\t${relative}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.tsv.new "${lines}")
  file(COPY_FILE ${CMAKE_BINARY_DIR}/layers.tsv.new ${CMAKE_BINARY_DIR}/layers.tsv ONLY_IF_DIFFERENT)
endfunction()

# Every source listed in TESTS (one per line, sorted) becomes one QtTest executable and one
# ctest test, named <folder>_<basename>, linked to the given libraries.
# LOCALES names the folder's suites that depend on the process locale (messages from the C
# library, number and date formats, files written with printf): each of them runs twice,
# under C.UTF-8 and, as <name>.pt_BR, under the users' pt_BR.UTF-8, whatever the caller's LANG.
function(compras_tests)
  cmake_parse_arguments(T "" "" "DEPS;LABELS;LOCALES;TESTS" ${ARGN})
  set(tests ${T_TESTS})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(environment "QT_QPA_PLATFORM=offscreen;COMPRAS_BIN=${CMAKE_BINARY_DIR}/bin;COMPRAS_SOURCE=${CMAKE_SOURCE_DIR}")
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    set(name ${folder}_${base})
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${T_DEPS} compras_testsupport Qt6::Test)
    if(base IN_LIST T_LOCALES)
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment};LANG=C.UTF-8;LC_ALL=C.UTF-8" LABELS "${folder};locale;${T_LABELS}")
      add_test(NAME ${name}.pt_BR COMMAND ${name})
      set_tests_properties(${name}.pt_BR PROPERTIES
        ENVIRONMENT "${environment};LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8" LABELS "${folder};locale;${T_LABELS}")
    else()
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" LABELS "${folder};${T_LABELS}")
    endif()
  endforeach()
endfunction()
