# Installing and packaging. `cmake --install` puts the program in bin, its
# manual page in share/man/man1 and the README and the example measurements
# in share/doc/lutorix. CPack makes a Debian package (DEB) of that on Linux,
# and on Windows a ZIP that holds lutorix.exe, the README and the examples in
# one folder.
include(GNUInstallDirs)

if(WIN32)
  set(_bin_dir .)
  set(_doc_dir .)
else()
  set(_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(_doc_dir ${CMAKE_INSTALL_DOCDIR})
  # The manual page, with the program's version, at the top of the build
  # folder: `man ./lutorix.1` there.
  configure_file(${PROJECT_SOURCE_DIR}/docs/lutorix.1.in ${CMAKE_BINARY_DIR}/lutorix.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/lutorix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(TARGETS lutorix RUNTIME DESTINATION ${_bin_dir})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${_doc_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${_doc_dir}/examples)

set(CPACK_PACKAGE_NAME lutorix)
set(CPACK_PACKAGE_VENDOR "Lutorix developers")
set(CPACK_PACKAGE_CONTACT "Lutorix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gamma ramps for a laptop panel from colorimeter measurements")
set(CPACK_PACKAGE_DESCRIPTION
  "Turns colorimeter measurements of one laptop panel into per-channel gamma ramps for eight colour profiles (gm_1.ini and CT.dat), with an HTML report of their effect, a refined calibration, and CAL and ICC export.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # The C++ runtime and SQLite are linked into the program (src/driver,
  # cmake/Databases.cmake); what it loads is the C library and LittleCMS. dpkg-shlibdeps (dpkg-dev) finds their
  # packages and versions from the program itself; the C++ runtime is named
  # as well, for builds that link it as a shared library.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libstdc++6")
  # Loaded only by a run that keeps records in PostgreSQL (src/records).
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libpq5")
endif()
include(CPack)
