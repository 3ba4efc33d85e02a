# Files: atomic replacement (one file, or several through one folder renamed), the save files'
# write queue (its writer thread), the data folder's lock, SIGHUP taken as a close, the file-size
# signal.
add_library(zoodrop_io STATIC
  src/platform/io/FileSet.cpp
  src/platform/io/FileSizeSignal.cpp
  src/platform/io/FileWriteQueue.cpp
  src/platform/io/Files.cpp
  src/platform/io/FolderLock.cpp
  src/platform/io/HangupSignal.cpp
)
target_link_libraries(zoodrop_io PUBLIC Threads::Threads)
# In the browser every replacement is written back to the page's storage.
if(EMSCRIPTEN)
  target_link_libraries(zoodrop_io PUBLIC zoodrop_web)
endif()
zoodrop_layer(zoodrop_io)
