# The browser build (emscripten; configure with emcmake, as ./run --web does). Header-only
# libraries come from the host's Debian packages through a folder of their own, so the host's C
# library headers stay out of the search path.
set(GLYPHROLL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${GLYPHROLL_WEB_INCLUDE})
foreach(name IN ITEMS nlohmann stb tiny_obj_loader.h)
  if(NOT EXISTS ${GLYPHROLL_WEB_INCLUDE}/${name})
    file(CREATE_LINK /usr/include/${name} ${GLYPHROLL_WEB_INCLUDE}/${name} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${GLYPHROLL_WEB_INCLUDE})
set(GLYPHROLL_WEB_CONFIG ${CMAKE_BINARY_DIR}/web-config)
# (file(CONFIGURE) writes only what changed, so configuring again rebuilds nothing.)
file(CONFIGURE OUTPUT ${GLYPHROLL_WEB_CONFIG}/nlohmann_jsonConfig.cmake CONTENT [[
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
endif()
]])
set(nlohmann_json_DIR ${GLYPHROLL_WEB_CONFIG} CACHE PATH "" FORCE)
# tinyobjloader is one header; its implementation is compiled here for the browser.
file(CONFIGURE OUTPUT ${GLYPHROLL_WEB_CONFIG}/tiny_obj_loader.cpp CONTENT [[
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
]])
file(CONFIGURE OUTPUT ${GLYPHROLL_WEB_CONFIG}/tinyobjloader-config.cmake CONTENT [[
if(NOT TARGET tinyobjloader::tinyobjloader)
  add_library(glyphroll_web_tinyobjloader STATIC ${CMAKE_CURRENT_LIST_DIR}/tiny_obj_loader.cpp)
  add_library(tinyobjloader::tinyobjloader ALIAS glyphroll_web_tinyobjloader)
endif()
]] @ONLY)
set(tinyobjloader_DIR ${GLYPHROLL_WEB_CONFIG} CACHE PATH "" FORCE)

# What emscripten's libc++ 13 lacks of C++20 (<coroutine>, std::bit_cast, floating-point
# to_chars and from_chars), in every source.
set(GLYPHROLL_WEB_COMPAT ${CMAKE_SOURCE_DIR}/engine/backend/web/compat)
include_directories(SYSTEM ${GLYPHROLL_WEB_COMPAT})
add_compile_options("SHELL:-include ${GLYPHROLL_WEB_COMPAT}/LibcxxCompat.h"
  -Wno-deprecated-experimental-coroutine)
# The readers report bad input by exception; without this a throw would abort the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The assets are packed into the download and read from /assets in the page.
set(GLYPHROLL_ASSETS_SOURCE_DIR ${GLYPHROLL_ASSETS_DIR})
set(GLYPHROLL_ASSETS_DIR /assets)
