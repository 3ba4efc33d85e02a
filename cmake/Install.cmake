# Installation rules.
include(GNUInstallDirs)
install(TARGETS zoodrop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
