# Sources of src/online, listed explicitly.
target_sources(zoodrop_game PRIVATE
)
