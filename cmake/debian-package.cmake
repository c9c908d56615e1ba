# A Debian package of vorlix-cli with its manual page, made from the install
# rules: `cpack -G DEB` in the build folder gives vorlix-cli_VERSION_ARCH.deb,
# whose library dependencies dpkg-shlibdeps works out.
if(WIN32)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlix-cli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Vorlix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converts Dark Forces BM textures into Jedi Knight MAT materials")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
