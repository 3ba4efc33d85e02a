# Sources of src/startup, listed explicitly.
target_sources(zoodrop_game PRIVATE
)
