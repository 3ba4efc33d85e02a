# Runtime assets generated at build time into ${ZOODROP_ASSET_DIR}.
set(ZOODROP_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
add_custom_target(zoodrop_assets)
