# Runs lupdate on copies of the catalogues and fails when a copy changes: the committed .ts
# files must be what `update_translations` makes of the current sources, with every text
# translated.
#   cmake -DLUPDATE=... -DOPTIONS=... -DSOURCES=list -DTS_FILES=... -DWORK=dir -P CheckCatalogues.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failed "")
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name ${ts} NAME)
  file(COPY_FILE ${ts} ${WORK}/${name})
  execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${SOURCES} -ts ${WORK}/${name}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "lupdate failed on ${name}: ${errors}")
  endif()
  file(READ ${ts} committed)
  file(READ ${WORK}/${name} extracted)
  if(NOT committed STREQUAL extracted)
    list(APPEND failed ${name})
  endif()
  file(STRINGS ${WORK}/${name} unfinished REGEX "type=\"unfinished\"")
  if(unfinished)
    list(APPEND failed "${name} (untranslated texts)")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "Out of date with the sources: ${failed}. Run the update_translations target and translate.")
endif()
