# Installs the build into a scratch tree (DESTDIR) as `make install` does, and checks that it
# holds exactly the program, stripped, and its manual page.
set(root ${BUILD}/install-check)
file(REMOVE_RECURSE ${root})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /opt/tx --strip
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
file(GLOB_RECURSE installed RELATIVE ${root} ${root}/*)
list(SORT installed)
set(expected opt/tx/bin/traxelon opt/tx/share/man/man1/traxelon.1.gz)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "install tree holds '${installed}', expected '${expected}'")
endif()
execute_process(COMMAND test -x ${root}/opt/tx/bin/traxelon RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "traxelon is not executable")
endif()
# The build keeps its debugging information; the installed program has none.
execute_process(COMMAND readelf -S ${BUILD}/traxelon OUTPUT_VARIABLE built_sections)
execute_process(COMMAND readelf -S ${root}/opt/tx/bin/traxelon OUTPUT_VARIABLE sections
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT built_sections MATCHES "debug_info" OR sections MATCHES "debug_info|symtab")
  message(FATAL_ERROR "the installed traxelon is not stripped, or the built one is")
endif()
file(REMOVE_RECURSE ${root})
