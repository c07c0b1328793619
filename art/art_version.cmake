# Writes art_version.h: a hash of the art code's sources, part of the art cache's key, so that
# any change to how a sprite is drawn makes earlier caches stale. Run by the build with
# -DOUT=<header> -DSOURCES=<list of files>.
set(joined "")
foreach(source IN LISTS SOURCES)
  file(SHA256 "${source}" digest)
  string(APPEND joined "${digest}")
endforeach()
string(SHA256 all "${joined}")
string(SUBSTRING "${all}" 0 16 short)
set(text "#pragma once\n// Made by the build from the art sources; do not edit.\n#include <cstdint>\n\nnamespace farm {\ninline constexpr uint64_t kArtSourceHash = 0x${short}ull;\n}\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUT}" "${text}")
endif()
