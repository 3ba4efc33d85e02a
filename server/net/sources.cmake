# The network side: HTTP/1.1 and TLS on Boost.Beast, the game's files, metrics, the request log
# and the worker threads with their database connections.
add_library(zoodrop_server_net STATIC
  server/net/HttpServer.cpp
  server/net/Metrics.cpp
  server/net/RequestLog.cpp
  server/net/StaticFiles.cpp
  server/net/WorkerPool.cpp
)
target_link_libraries(zoodrop_server_net PUBLIC zoodrop_server_api Boost::headers OpenSSL::SSL Threads::Threads)
target_compile_definitions(zoodrop_server_net PUBLIC BOOST_ASIO_NO_DEPRECATED BOOST_BEAST_USE_STD_STRING_VIEW)
zoodrop_server_layer(zoodrop_server_net)
