# One library per room: every .cpp of the folder, and every data file (.sql, .json, .tsv,
# .layout, .png, .svg) as a Qt resource under ":/<room path>/", so that statements and
# layouts stay files beside their owner.
#
#   compras_room(TARGET compras_session TYPE STATIC DEPS compras_db Qt6::Core [EXCLUDE File.cpp ...])
#
# There is no include path over the whole tree. A room's headers are reached as
# "<room path>/Header.h" through an include root of the room's own, which holds a link to each
# header of the target and nothing else; the root is PUBLIC, so a target sees its own headers
# and those of the rooms it links, and an include across the layers fails to compile.
#
#   compras_include_root(TARGET compras_forms HEADERS /abs/TF_Single_Form5.h ...)
function(compras_include_root)
  cmake_parse_arguments(R "" "TARGET" "HEADERS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include_roots/${R_TARGET})
  # Rebuilt at every configure, so a removed or excluded header leaves no link behind.
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS R_HEADERS)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
    get_filename_component(folder ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  target_include_directories(${R_TARGET} PUBLIC ${root})
endfunction()

function(compras_room)
  cmake_parse_arguments(R "" "TARGET;TYPE" "DEPS;EXCLUDE" ${ARGN})
  if(NOT R_TYPE)
    set(R_TYPE STATIC)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  foreach(excluded IN LISTS R_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    # A room of data files only still links, as an empty library.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}_empty.cpp "// A room without classes.\nnamespace {}\n")
    list(APPEND sources ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}_empty.cpp)
  endif()
  add_library(${R_TARGET} ${R_TYPE} ${sources})
  target_link_libraries(${R_TARGET} PUBLIC ${R_DEPS})
  set(headers ${sources})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  compras_include_root(TARGET ${R_TARGET} HEADERS ${headers})
  file(RELATIVE_PATH prefix ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE data CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*.sql ${CMAKE_CURRENT_SOURCE_DIR}/*.json ${CMAKE_CURRENT_SOURCE_DIR}/*.tsv
    ${CMAKE_CURRENT_SOURCE_DIR}/*.layout ${CMAKE_CURRENT_SOURCE_DIR}/*.png ${CMAKE_CURRENT_SOURCE_DIR}/*.svg)
  if(data)
    qt_add_resources(${R_TARGET} "${R_TARGET}_data" PREFIX "/${prefix}" FILES ${data})
    set_property(GLOBAL APPEND PROPERTY COMPRAS_ROOM_RESOURCES "${R_TARGET}")
  endif()
endfunction()

# Every .cpp in the calling folder becomes one QtTest executable and one ctest test,
# named <folder>_<file>, linked to the given libraries.
# LOCALES names the folder's suites that depend on the process locale (messages from the C
# library, number and date formats, files written with printf): each of them runs twice,
# under C.UTF-8 and, as <name>.pt_BR, under the users' pt_BR.UTF-8, whatever the caller's LANG.
function(compras_tests)
  cmake_parse_arguments(T "" "" "DEPS;LABELS;LOCALES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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
