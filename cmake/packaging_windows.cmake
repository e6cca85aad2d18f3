# The zip for Windows users: folienreihe.exe, LIESMICH.txt, an example
# inhalt.txt and the licence as LICENSE.txt (a name that Windows opens on a
# double click), each text with CR LF line ends; LIESMICH.txt in UTF-8 with
# the byte order mark that tells Notepad so. `cpack -G ZIP` in the Windows
# build directory makes it. Included by packaging.cmake, which names the
# package and its version.
include_guard(GLOBAL)

install(TARGETS folienreihe RUNTIME DESTINATION .)

# Installs the text file |source| of the tree as |name|, with CR LF.
function(install_windows_text source name)
  file(READ ${PROJECT_SOURCE_DIR}/${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(byte_order_mark "")
  if(name STREQUAL LIESMICH.txt)
    string(ASCII 239 187 191 byte_order_mark)
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/windows/${name} "${byte_order_mark}${text}")
  install(FILES ${CMAKE_BINARY_DIR}/windows/${name} DESTINATION .)
endfunction()

install_windows_text(examples/windows/LIESMICH.txt LIESMICH.txt)
install_windows_text(examples/windows/inhalt.txt inhalt.txt)
install_windows_text(LICENSE LICENSE.txt)

set(CPACK_GENERATOR ZIP)
# The .exe without its debug sections and symbols: a third of its size.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME folienreihe-${CPACK_PACKAGE_VERSION}-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
