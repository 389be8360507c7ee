# Installation and the Debian package.
#
# erp-host and erpdb go to bin/; the module and the two shared libraries it and the host link
# go to a private folder, lib/compras_animais/, as the plug-in of one program rather than a
# library for everyone. The module's statements, layouts and translations are resources
# inside it, so nothing else is installed for it to read.
set(COMPRAS_INSTALL_LIBDIR lib/compras_animais)
file(RELATIVE_PATH compras_libdir_from_bin /bin /${COMPRAS_INSTALL_LIBDIR})

foreach(program IN ITEMS erp-host erpdb)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${compras_libdir_from_bin}")
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()
foreach(library IN ITEMS compras_files compras_db compras_animais)
  set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${library} LIBRARY DESTINATION ${COMPRAS_INSTALL_LIBDIR})
endforeach()
# The C interface, for hosts built against the module (same package: one header does not
# make a -dev package worth its second name).
install(FILES ${CMAKE_SOURCE_DIR}/include/compras_animais/compras_animais.h DESTINATION include/compras_animais)
if(TARGET erp-host)
  target_compile_definitions(erp_host_core PRIVATE COMPRAS_MODULE_DIR_FROM_BIN="${compras_libdir_from_bin}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME compras-animais)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Equipe do ERP <erp@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Resumo de Compra de Animais: módulo de relatório do ERP, erp-host e erpdb")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SQL drivers and the report's font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, fonts-liberation")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
