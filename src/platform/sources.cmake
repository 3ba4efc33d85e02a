# Sources of src/platform, listed explicitly.
target_sources(zoodrop_engine PRIVATE
)
