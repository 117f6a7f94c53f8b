# 64-bit Windows programs built with Debian's mingw-w64 (POSIX threads flavour), run under Wine for
# the tests. The C and C++ runtimes are linked in, so the .exe files run on a plain Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESSELBROOK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSELBROOK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSELBROOK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSELBROOK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TESSELBROOK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 reports a false overlap in std::string's operator+ when optimising (GCC bug 105329,
# fixed in GCC 13): silence that one warning for this compiler.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# winpthread too: the POSIX flavour's threads would otherwise need libwinpthread-1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs each test program under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/run-under-wine.sh)
