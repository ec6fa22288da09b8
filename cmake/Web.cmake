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
file(WRITE ${GLYPHROLL_WEB_CONFIG}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "endif()\n")
set(nlohmann_json_DIR ${GLYPHROLL_WEB_CONFIG} CACHE PATH "" FORCE)
# tinyobjloader is one header; its implementation is compiled here for the browser.
file(WRITE ${GLYPHROLL_WEB_CONFIG}/tiny_obj_loader.cpp
  "#define TINYOBJLOADER_IMPLEMENTATION\n#include <tiny_obj_loader.h>\n")
file(WRITE ${GLYPHROLL_WEB_CONFIG}/tinyobjloader-config.cmake
  "if(NOT TARGET tinyobjloader::tinyobjloader)\n"
  "  add_library(glyphroll_web_tinyobjloader STATIC ${GLYPHROLL_WEB_CONFIG}/tiny_obj_loader.cpp)\n"
  "  add_library(tinyobjloader::tinyobjloader ALIAS glyphroll_web_tinyobjloader)\n"
  "endif()\n")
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
