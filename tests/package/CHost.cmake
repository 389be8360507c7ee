# Unpacks the Debian package into SCRATCH, compiles c_host.c as strict C99 against the header
# it installed, and runs it on the module it installed.
#   cmake -DPACKAGE_DIR=... -DSCRATCH=... -DSOURCE=... -DCC=... -P CHost.cmake
file(GLOB packages ${PACKAGE_DIR}/compras-animais_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${PACKAGE_DIR}, found: ${packages}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND dpkg-deb -x ${packages} ${SCRATCH}/root COMMAND_ERROR_IS_FATAL ANY)
set(header ${SCRATCH}/root/usr/include/compras_animais/compras_animais.h)
if(NOT EXISTS ${header})
  message(FATAL_ERROR "the package does not install ${header}")
endif()
execute_process(COMMAND ${CC} -std=c99 -Wall -Wextra -Werror -pedantic -I${SCRATCH}/root/usr/include
                        ${SOURCE} -o ${SCRATCH}/c_host -ldl COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${SCRATCH}/c_host ${SCRATCH}/root/usr/lib/compras_animais/libcompras_animais.so
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "c_host failed: ${status}")
endif()
