# Installation rules: `cmake --install build/<preset> [--prefix DIR]` puts the game in bin/,
# its runtime assets in share/zoodrop/assets, the licences in share/doc/zoodrop/copyright, and
# the desktop entry, the AppStream metainfo and the icons where desktops look for them. Saves never go here: they live in the per-user data
# folder.
include(GNUInstallDirs)
set(ZOODROP_APP_ID example.zoodrop.ZooDrop)

install(TARGETS zoodrop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${ZOODROP_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zoodrop/assets)

# Debian's place for a package's licences (the package is named zoodrop).
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/desktop/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zoodrop)

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/desktop/zoodrop.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${ZOODROP_APP_ID}.desktop)
set(ZOODROP_RELEASE_DATE 2026-12-24) # of PROJECT_VERSION, for software centres
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/assets/desktop/zoodrop.metainfo.xml
               ${CMAKE_BINARY_DIR}/${ZOODROP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ZOODROP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(side 48 64 128 256)
  install(FILES ${ZOODROP_ASSET_DIR}/icons/zoodrop-${side}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps RENAME ${ZOODROP_APP_ID}.png)
endforeach()

# zoodrop-server: the program, its systemd unit, the sample configuration (a conffile of the
# package) and the browser build it serves, when there is one (scripts/web-build makes it).
set(ZOODROP_WEB_BUILD_DIR ${CMAKE_CURRENT_SOURCE_DIR}/build/web CACHE PATH "The browser build the server package carries")
install(TARGETS zoodrop-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/server/packaging/zoodrop-server.service
        DESTINATION lib/systemd/system)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/server/packaging/zoodrop-server.conf
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/zoodrop-server)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/API.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zoodrop)
install(DIRECTORY ${ZOODROP_WEB_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zoodrop/web OPTIONAL)
