# Installs the build into a scratch tree (DESTDIR) and checks that it holds exactly the program
# and its manual page.
set(root ${BUILD}/install-check)
file(REMOVE_RECURSE ${root})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /opt/tx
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
file(REMOVE_RECURSE ${root})
