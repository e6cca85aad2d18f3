# The zip for Windows users: folienreihe.exe, LIESMICH.txt and an example
# inhalt.txt, both with CR LF line ends; the text in UTF-8 with the byte
# order mark that tells Notepad so. `cpack -G ZIP` in the Windows build
# directory makes it. Included by packaging.cmake, which names the package
# and its version.
include_guard(GLOBAL)

install(TARGETS folienreihe RUNTIME DESTINATION .)
foreach(name LIESMICH.txt inhalt.txt)
  file(READ ${PROJECT_SOURCE_DIR}/examples/windows/${name} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(byte_order_mark "")
  if(name STREQUAL LIESMICH.txt)
    string(ASCII 239 187 191 byte_order_mark)
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/windows/${name} "${byte_order_mark}${text}")
  install(FILES ${CMAKE_BINARY_DIR}/windows/${name} DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
# The .exe without its debug sections and symbols: a third of its size.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME folienreihe-${CPACK_PACKAGE_VERSION}-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
