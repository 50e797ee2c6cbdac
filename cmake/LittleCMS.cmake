# LittleCMS 2, for the HTML report's colour metrics and the ICC export: one
# target, lutorix_lcms2, for every part that uses it, and one option.
# Native builds link the system's library (Debian: liblcms2-dev). The
# Windows cross build compiles Debian's source package of the same version
# as a static library: tools/fetch-lcms2.sh fetches it into build-deps/lcms2.
# Without LittleCMS the program answers --report and --export-icc with "not
# available in this build".
if(CMAKE_CROSSCOMPILING)
  set(LUTORIX_LCMS2_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build-deps/lcms2 CACHE PATH
    "LittleCMS 2 sources for the cross build (tools/fetch-lcms2.sh fetches them)")
  if(EXISTS ${LUTORIX_LCMS2_SOURCE_DIR}/include/lcms2.h)
    set(_lcms2_found ON)
  else()
    set(_lcms2_found OFF)
  endif()
  set(_lcms2_hint "run tools/fetch-lcms2.sh, or set LUTORIX_LCMS2_SOURCE_DIR")
else()
  find_path(LUTORIX_LCMS2_INCLUDE_DIR lcms2.h)
  find_library(LUTORIX_LCMS2_LIBRARY NAMES lcms2)
  if(LUTORIX_LCMS2_INCLUDE_DIR AND LUTORIX_LCMS2_LIBRARY)
    set(_lcms2_found ON)
  else()
    set(_lcms2_found OFF)
  endif()
  set(_lcms2_hint "Debian: liblcms2-dev")
endif()

# AUTO (the default) takes the library when it is found, at every configure:
# a build folder first configured before the library was installed picks it
# up once it is, instead of keeping the answer of its first configure.
set(LUTORIX_LCMS2 AUTO CACHE STRING
  "Build with LittleCMS 2 (the HTML report and the ICC export): ON, OFF or AUTO")
set_property(CACHE LUTORIX_LCMS2 PROPERTY STRINGS AUTO ON OFF)
if(LUTORIX_LCMS2 STREQUAL "AUTO")
  set(LUTORIX_LCMS2 ${_lcms2_found})
elseif(LUTORIX_LCMS2 AND NOT _lcms2_found)
  message(FATAL_ERROR "LUTORIX_LCMS2 needs LittleCMS 2, which this build does not find (${_lcms2_hint})")
endif()
if(NOT LUTORIX_LCMS2)
  message(STATUS "LittleCMS 2: not used; the report and the ICC export are left out (${_lcms2_hint})")
endif()

if(LUTORIX_LCMS2 AND CMAKE_CROSSCOMPILING)
  enable_language(C)
  file(GLOB _lcms2_sources ${LUTORIX_LCMS2_SOURCE_DIR}/src/*.c)
  add_library(lutorix_lcms2 STATIC ${_lcms2_sources})
  target_include_directories(lutorix_lcms2 SYSTEM PUBLIC ${LUTORIX_LCMS2_SOURCE_DIR}/include)
  target_include_directories(lutorix_lcms2 PRIVATE ${LUTORIX_LCMS2_SOURCE_DIR}/src)
  set_target_properties(lutorix_lcms2 PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
elseif(LUTORIX_LCMS2)
  add_library(lutorix_lcms2 INTERFACE)
  target_include_directories(lutorix_lcms2 SYSTEM INTERFACE ${LUTORIX_LCMS2_INCLUDE_DIR})
  target_link_libraries(lutorix_lcms2 INTERFACE ${LUTORIX_LCMS2_LIBRARY})
endif()
