# Sources of src/platform/sdl, listed explicitly.
target_sources(zoodrop_sdl PRIVATE
)
