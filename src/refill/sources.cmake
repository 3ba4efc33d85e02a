# Sources of src/refill, listed explicitly.
target_sources(zoodrop_game PRIVATE
  src/refill/ClsAD.cpp
  src/refill/ClsADMgr.cpp
  src/refill/RefillBadge.cpp
)
