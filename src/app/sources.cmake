# Sources of the executable besides main.cpp.
target_sources(zoodrop PRIVATE
)
