# The Debian package built by `scripts/package` (cpack in the build folder): everything the
# install rules put under the prefix, installed under /usr: the game, and zoodrop-server with its
# systemd unit, its sample configuration in /etc/zoodrop-server and the browser build it serves. The game finds its assets beside its
# own folder (bin/../share/zoodrop/assets), and scripts/package configures the prefix /usr so
# that its built-in asset folder is the package's too.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoodrop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZooDrop developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: drop animals, merge equal ones and rescue them all")
set(CPACK_PACKAGE_DESCRIPTION
    "A portrait puzzle game: tap a column to drop the next animal onto a board of five columns.\nEqual animals that touch merge and grow, chains of merges rescue animals into a gallery,\nand the game ends when the board is full. Four items, one undo, a local ranking and\ntexts in Korean and English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # zoodrop_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ZooDrop developers <dev@zoodrop.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz) # as Debian's own packages: a fifth smaller than gzip
# dpkg-shlibdeps derives the linked libraries (SDL2, SDL2_ttf, libpng, the C++ runtime);
# libcurl is opened at run time (src/platform/net/CurlLibrary.h), so no tool can see it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
# The server's configuration stays the operator's across upgrades.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/server/packaging/conffiles)

include(CPack)
