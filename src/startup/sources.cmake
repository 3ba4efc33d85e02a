# Logo scene and version check.
add_library(zoodrop_startup STATIC
  src/startup/ClsLogo.cpp
  src/startup/ClsLogoClick.cpp
  src/startup/ClsLogoVersion.cpp
  src/startup/GoogleVersion.cpp
  src/startup/LogoScene.cpp
  src/startup/VersionQuery.cpp
)
target_link_libraries(zoodrop_startup PUBLIC zoodrop_screens)
zoodrop_layer(zoodrop_startup)
