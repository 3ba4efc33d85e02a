# Warnings and sanitizers shared by every target of the project.
function(zoodrop_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
  # g++ 12 reports null dereferences inside libstdc++'s shared_ptr at -O2 that cannot happen;
  # clang's analysis of the same warning is sound, so it stays on there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wnull-dereference)
  endif()
  if(ZOODROP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(ZOODROP_SANITIZE)
  add_compile_options(-fsanitize=${ZOODROP_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ZOODROP_SANITIZE})
  if(ZOODROP_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
