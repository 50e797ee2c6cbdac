# nlohmann/json, header-only, for every part that composes JSON (--info, the
# lot's summary, --history): one target, lutorix_json. It serves both builds;
# the cross build gets it through a folder that holds it alone, since all of
# the host's /usr/include would put the host's C library before mingw-w64's.
find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT NLOHMANN_JSON_INCLUDE_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: nlohmann-json3-dev)")
endif()
set(_json_include ${NLOHMANN_JSON_INCLUDE_DIR})
if(CMAKE_CROSSCOMPILING)
  set(_json_include ${CMAKE_BINARY_DIR}/host-json)
  file(MAKE_DIRECTORY ${_json_include})
  if(NOT EXISTS ${_json_include}/nlohmann)
    file(CREATE_LINK ${NLOHMANN_JSON_INCLUDE_DIR}/nlohmann ${_json_include}/nlohmann SYMBOLIC)
  endif()
endif()
add_library(lutorix_json INTERFACE)
target_include_directories(lutorix_json SYSTEM INTERFACE ${_json_include})
