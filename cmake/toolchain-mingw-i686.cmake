# 32-bit Windows programs built with MinGW-w64 (posix threads, so that
# std::thread and std::mutex exist) and run under Wine when cross-compiling.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KOBACHI_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KOBACHI_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOBACHI_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KOBACHI_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KOBACHI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests run under Wine, each on the desktop shard ctest gives it.
find_program(KOBACHI_WINE wine REQUIRED)
cmake_path(SET CMAKE_CROSSCOMPILING_EMULATOR NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-shard)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
