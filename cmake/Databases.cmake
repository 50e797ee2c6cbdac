# The databases the production records are kept in (src/records).
#
# SQLite: one target, lutorix_sqlite3, linked into the program. Native
# builds link Debian's static library (libsqlite3-dev): the shared one costs
# every run of every mode some 1 M instructions of loading at start. The
# Windows cross build compiles the amalgamation made from Debian's source
# package of the same version: tools/fetch-sqlite3.sh fetches and makes it
# into build-deps/sqlite3.
#
# PostgreSQL (native builds only): the client library libpq is loaded when a
# run names a PostgreSQL database, not at every start (it and what it loads
# cost some 11 M instructions); the build needs its header (libpq-dev) and
# the machine that connects needs the library (libpq5). Without the header
# the program answers a PostgreSQL target with "not available in this build".
if(CMAKE_CROSSCOMPILING)
  set(LUTORIX_SQLITE3_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build-deps/sqlite3 CACHE PATH
    "SQLite amalgamation for the cross build (tools/fetch-sqlite3.sh makes it)")
  if(NOT EXISTS ${LUTORIX_SQLITE3_SOURCE_DIR}/sqlite3.c)
    message(FATAL_ERROR "SQLite's sources are missing from ${LUTORIX_SQLITE3_SOURCE_DIR}: "
      "run tools/fetch-sqlite3.sh, or set LUTORIX_SQLITE3_SOURCE_DIR")
  endif()
  enable_language(C)
  add_library(lutorix_sqlite3 STATIC ${LUTORIX_SQLITE3_SOURCE_DIR}/sqlite3.c)
  target_include_directories(lutorix_sqlite3 SYSTEM PUBLIC ${LUTORIX_SQLITE3_SOURCE_DIR})
  # Nothing is loaded at run time; the rest are SQLite's defaults.
  target_compile_definitions(lutorix_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=1)
  # No debugging information for SQLite's one 8.6 MB file, which compiles
  # faster without it; the program's own code keeps its own.
  target_compile_options(lutorix_sqlite3 PRIVATE -g0)
  set_target_properties(lutorix_sqlite3 PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
else()
  find_path(LUTORIX_SQLITE3_INCLUDE_DIR sqlite3.h)
  find_library(LUTORIX_SQLITE3_LIBRARY NAMES libsqlite3.a sqlite3)
  if(NOT LUTORIX_SQLITE3_INCLUDE_DIR OR NOT LUTORIX_SQLITE3_LIBRARY)
    message(FATAL_ERROR "SQLite 3 not found (Debian: libsqlite3-dev)")
  endif()
  find_package(Threads REQUIRED)
  add_library(lutorix_sqlite3 INTERFACE)
  target_include_directories(lutorix_sqlite3 SYSTEM INTERFACE ${LUTORIX_SQLITE3_INCLUDE_DIR})
  target_link_libraries(lutorix_sqlite3 INTERFACE ${LUTORIX_SQLITE3_LIBRARY} m Threads::Threads ${CMAKE_DL_LIBS})

  find_path(LUTORIX_LIBPQ_INCLUDE_DIR libpq-fe.h PATH_SUFFIXES postgresql)
endif()

if(LUTORIX_LIBPQ_INCLUDE_DIR)
  set(LUTORIX_POSTGRESQL ON)
  add_library(lutorix_libpq_headers INTERFACE)
  target_include_directories(lutorix_libpq_headers SYSTEM INTERFACE ${LUTORIX_LIBPQ_INCLUDE_DIR})
else()
  set(LUTORIX_POSTGRESQL OFF)
  if(NOT CMAKE_CROSSCOMPILING)
    message(STATUS "libpq-fe.h not found: PostgreSQL records are left out (Debian: libpq-dev)")
  endif()
endif()
