# Sources of src/refill, listed explicitly.
target_sources(zoodrop_game PRIVATE
)
