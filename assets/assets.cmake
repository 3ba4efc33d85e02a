# Runtime assets generated at build time into ${ZOODROP_ASSET_DIR}: the picture atlas and its
# index (drawn from the colour emoji font), the app icons, the text fonts (copied from the
# system's Nanum fonts), the synthesised sounds, and the licences.
set(ZOODROP_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(ZOODROP_EMOJI_FONT /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
    CACHE FILEPATH "Colour emoji font the atlas is drawn from (Debian fonts-noto-color-emoji)")
set(ZOODROP_NANUM_DIR /usr/share/fonts/truetype/nanum
    CACHE PATH "Folder of the Nanum fonts (Debian fonts-nanum)")
set(ZOODROP_ICON_PICTURE animal23 CACHE STRING "Atlas picture used for the app icon")

# The generators run inside the build, so sanitizer builds must not fail them on leaks that
# belong to the font libraries.
set(ZOODROP_GENERATOR_ENV ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)

add_executable(zoodrop-atlasgen tools/assetgen/AtlasGen.cpp src/platform/sdl/PngFile.cpp)
target_link_libraries(zoodrop-atlasgen PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::PNG)
target_include_directories(zoodrop-atlasgen PRIVATE ${CMAKE_SOURCE_DIR}/src)
zoodrop_set_warnings(zoodrop-atlasgen)

add_executable(zoodrop-soundgen tools/assetgen/SoundGen.cpp)
zoodrop_set_warnings(zoodrop-soundgen)

set(ZOODROP_ICON_FILES)
foreach(side 48 64 128 256)
  list(APPEND ZOODROP_ICON_FILES ${ZOODROP_ASSET_DIR}/icons/zoodrop-${side}.png)
endforeach()
add_custom_command(
  OUTPUT ${ZOODROP_ASSET_DIR}/atlas.png ${ZOODROP_ASSET_DIR}/atlas.txt ${ZOODROP_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOODROP_ASSET_DIR}/icons
  COMMAND ${ZOODROP_GENERATOR_ENV} $<TARGET_FILE:zoodrop-atlasgen> ${CMAKE_CURRENT_SOURCE_DIR}/assets/pictures.txt
          ${ZOODROP_EMOJI_FONT} ${ZOODROP_ASSET_DIR} ${ZOODROP_ICON_PICTURE}
  DEPENDS zoodrop-atlasgen ${CMAKE_CURRENT_SOURCE_DIR}/assets/pictures.txt ${ZOODROP_EMOJI_FONT}
  COMMENT "Drawing the picture atlas"
  VERBATIM)

set(ZOODROP_SOUND_CLIPS AClipBtn AClipClose AClipPop AClipLose AClipCellDown AClipCellMerge AClipCellHide Bgm)
set(ZOODROP_SOUND_FILES)
foreach(clip ${ZOODROP_SOUND_CLIPS})
  list(APPEND ZOODROP_SOUND_FILES ${ZOODROP_ASSET_DIR}/sounds/${clip}.wav)
endforeach()
add_custom_command(
  OUTPUT ${ZOODROP_SOUND_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOODROP_ASSET_DIR}/sounds
  COMMAND ${ZOODROP_GENERATOR_ENV} $<TARGET_FILE:zoodrop-soundgen> ${ZOODROP_ASSET_DIR}/sounds
  DEPENDS zoodrop-soundgen
  COMMENT "Synthesising the sounds"
  VERBATIM)

set(ZOODROP_COPIED_ASSETS)
foreach(font NanumGothic.ttf NanumGothicBold.ttf)
  add_custom_command(
    OUTPUT ${ZOODROP_ASSET_DIR}/fonts/${font}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZOODROP_NANUM_DIR}/${font} ${ZOODROP_ASSET_DIR}/fonts/${font}
    DEPENDS ${ZOODROP_NANUM_DIR}/${font}
    COMMENT "Copying ${font}"
    VERBATIM)
  list(APPEND ZOODROP_COPIED_ASSETS ${ZOODROP_ASSET_DIR}/fonts/${font})
endforeach()
add_custom_command(
  OUTPUT ${ZOODROP_ASSET_DIR}/LICENSES.md
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/assets/LICENSES.md
          ${ZOODROP_ASSET_DIR}/LICENSES.md
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/LICENSES.md
  VERBATIM)
list(APPEND ZOODROP_COPIED_ASSETS ${ZOODROP_ASSET_DIR}/LICENSES.md)

add_custom_target(zoodrop_assets ALL
  DEPENDS ${ZOODROP_ASSET_DIR}/atlas.png ${ZOODROP_SOUND_FILES} ${ZOODROP_COPIED_ASSETS})
