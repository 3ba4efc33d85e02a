# Dates and times: the calendar type and the local clock and its forms.
add_library(zoodrop_time STATIC
  src/platform/time/LocalDateTime.cpp
)
zoodrop_layer(zoodrop_time)
