# Cross-builds the Windows program (64-bit, x86-64) with Debian's mingw-w64,
# POSIX thread model: std::thread and friends work without extra libraries.
# Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
# The top CMakeLists.txt links everything statically when WIN32, so the .exe
# needs no DLL beyond those of the system.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)

# Search the cross environment for headers and libraries, the host for tools.
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs (and GoogleTest's discovery) run under Wine unless the caller
# names another emulator.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(LUTORIX_WINE NAMES wine wine64)
  if(LUTORIX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LUTORIX_WINE})
  endif()
endif()

# Boost is used for header-only parts, the same for every target. The host's
# Boost headers are offered through a folder that holds them alone: all of
# /usr/include would put the host's C library headers before mingw-w64's.
if(NOT CMAKE_IN_TRY_COMPILE AND EXISTS /usr/include/boost/version.hpp)
  set(_host_boost ${CMAKE_BINARY_DIR}/host-boost)
  file(MAKE_DIRECTORY ${_host_boost})
  if(NOT EXISTS ${_host_boost}/boost)
    file(CREATE_LINK /usr/include/boost ${_host_boost}/boost SYMBOLIC)
  endif()
  set(Boost_NO_BOOST_CMAKE ON)
  set(Boost_INCLUDE_DIR ${_host_boost} CACHE PATH "Boost headers for the cross build")
endif()
