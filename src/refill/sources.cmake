# Refill panels and timers.
add_library(zoodrop_refill STATIC
  src/refill/ClsAD.cpp
  src/refill/ClsADMgr.cpp
  src/refill/RefillBadge.cpp
)
target_link_libraries(zoodrop_refill PUBLIC zoodrop_items)
zoodrop_layer(zoodrop_refill)
