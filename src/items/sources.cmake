# Sources of src/items, listed explicitly.
target_sources(zoodrop_game PRIVATE
)
