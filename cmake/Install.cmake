# Installing and packaging (native builds): the three programs in bin/ and the assets in
# share/glyphroll/assets, where the programs look first, relative to themselves; so an installed
# or moved tree runs as it is.
#   cmake --install build/release --prefix ~/.local
#   cpack --config build/release/CPackConfig.cmake -B build/package   (a .deb)
if(EMSCRIPTEN OR GLYPHROLL_FUZZ)
  return()
endif()
include(GNUInstallDirs)
install(TARGETS glyphroll glyphroll-glyphs glyphroll-spline RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/glyphroll/assets)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphroll)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Draw glyphs to stop a chain of rolling balls")
set(CPACK_PACKAGE_CONTACT "Glyphroll developers <glyphroll@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The linked libraries are found by dpkg-shlibdeps; the GL driver, the EGL vendor and the font
# are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0, libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)
