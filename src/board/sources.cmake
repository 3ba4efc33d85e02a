# Sources of src/board, listed explicitly.
target_sources(zoodrop_game PRIVATE
)
