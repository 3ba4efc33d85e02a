# Sources of src/startup, listed explicitly.
target_sources(zoodrop_game PRIVATE
  src/startup/ClsLogo.cpp
  src/startup/LogoScene.cpp
  src/startup/ClsLogoClick.cpp
  src/startup/ClsLogoVersion.cpp
  src/startup/GoogleVersion.cpp
  src/startup/VersionQuery.cpp
)
