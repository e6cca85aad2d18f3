# What `cmake --install` puts where, and the package CPack makes of it: on
# Windows a zip (packaging_windows.cmake), elsewhere a Debian package.
set(CPACK_PACKAGE_NAME folienreihe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Projektteam Folienreihenschaltwerk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "pick and start slide presentations with a wireless presenter")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging_windows.cmake)
else()
  include(GNUInstallDirs)
  # What the package holds: all but the licence component below.
  set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)
  install(TARGETS folienreihe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped program without the compilers' names either (.comment), as
  # Debian strips its packages.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/folienreihe\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

  # The manual pages go in compressed, as Debian keeps them; man reads them
  # either way. Their heading names the project's version.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(manual_pages)
  foreach(page IN ITEMS "folienreihe.1|man1" "folienreihe.de.1|de/man1")
    string(REPLACE "|" ";" page "${page}")
    list(GET page 0 source)
    list(GET page 1 section)
    set(versioned ${CMAKE_BINARY_DIR}/man/${source})
    configure_file(${PROJECT_SOURCE_DIR}/doc/${source} ${versioned} @ONLY)
    set(compressed ${CMAKE_BINARY_DIR}/man/${section}/folienreihe.1.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/${section}
      COMMAND ${GZIP_PROGRAM} -9nc ${versioned} > ${compressed}
      DEPENDS ${versioned}
      VERBATIM)
    list(APPEND manual_pages ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${section})
  endforeach()

  set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/doc/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/changelog
    VERBATIM)
  add_custom_target(manual_pages ALL DEPENDS ${manual_pages} ${changelog})

  # The licence is in the copyright file, in Debian's form; `cmake --install`
  # puts LICENSE beside it, the package does not (Debian keeps a package's
  # licences in its copyright file alone).
  install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/doc/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT licence)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};program;/")
  # The Windows examples travel in the zip for Windows.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
          PATTERN windows EXCLUDE)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(FOLIENREIHE_MAINTAINER
      "Projektteam Folienreihenschaltwerk <folienreihe@example.org>"
      CACHE STRING "The Maintainer field of the Debian package")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FOLIENREIHE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What the example lists start, and the terminal of the start recipe.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "impressive, libreoffice-impress, less, xterm")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"folienreihe (Folienreihenschaltwerk) is a full-screen launcher for talks.
It reads the list file inhalt.txt in the current directory, one command
line per presentation, and starts the selected one with nothing but the
keys a wireless presenter sends: Page Down, Page Up, F5 or Esc, and the
full stop. Its texts are German.")
  include(CPack)
endif()
