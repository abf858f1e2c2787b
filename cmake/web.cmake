# The browser build (WebAssembly through emscripten): only the game and the engine, on the web
# backend. No tests, benchmarks, service, SDL, SQLite, libcurl, OpenSSL, libpng or libjpeg here:
# the browser provides drawing, sound, storage, HTTP and picture codecs.
set(ORVANTA_WEB ON)
set(ORVANTA_SDL OFF CACHE BOOL "" FORCE)
set(ORVANTA_TESTS OFF CACHE BOOL "" FORCE)
set(ORVANTA_BENCH OFF CACHE BOOL "" FORCE)
list(REMOVE_ITEM ORVANTA_SOURCE_DIRS server)

# The C++ library of this toolchain has its coroutines under std::experimental; a header named
# <coroutine> maps them onto the names the engine uses.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/web/include)
# Sequences hand over to each other by symmetric transfer, which needs tail calls. Only those
# (the coroutines' must-tail calls) are made tail calls: this compiler's ordinary tail calls pass
# by-value arguments from a frame the call has already left (a picture painter's colour came
# out as garbage). Sequences catch what they throw: native WebAssembly exceptions.
add_compile_options(-mtail-call -fno-optimize-sibling-calls -fwasm-exceptions
  -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fwasm-exceptions)
# Optimised for size: a phone downloads the program on its first visit (a fifth smaller than
# -O3 compressed), and the drawing, which costs the time, is the browser's.
add_compile_options(-Os)
add_link_options(-Os)

# The JSON library is header-only: its folder alone is put on the include path, never the rest
# of the host's headers.
set(ORVANTA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ORVANTA_WEB_INCLUDE})
if(NOT EXISTS ${ORVANTA_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${ORVANTA_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()
include_directories(SYSTEM ${ORVANTA_WEB_INCLUDE})
# find_package(nlohmann_json 3) in the folders finds this package description.
set(ORVANTA_WEB_PACKAGES ${CMAKE_BINARY_DIR}/host-packages)
file(WRITE ${ORVANTA_WEB_PACKAGES}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)\n"
  "endif()\n")
file(WRITE ${ORVANTA_WEB_PACKAGES}/nlohmann_jsonConfigVersion.cmake
  "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR ${ORVANTA_WEB_PACKAGES} CACHE PATH "" FORCE)
