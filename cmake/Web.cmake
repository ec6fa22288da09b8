# The browser build (emscripten; configure with emcmake, as ./run --web does). Header-only
# libraries come from the host's Debian packages through a folder of their own, so the host's C
# library headers stay out of the search path.
set(GLYPHROLL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${GLYPHROLL_WEB_INCLUDE})
foreach(dir IN ITEMS nlohmann stb)
  if(NOT EXISTS ${GLYPHROLL_WEB_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${GLYPHROLL_WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${GLYPHROLL_WEB_INCLUDE})
set(GLYPHROLL_WEB_CONFIG ${CMAKE_BINARY_DIR}/web-config)
file(WRITE ${GLYPHROLL_WEB_CONFIG}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "endif()\n")
set(nlohmann_json_DIR ${GLYPHROLL_WEB_CONFIG} CACHE PATH "" FORCE)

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
