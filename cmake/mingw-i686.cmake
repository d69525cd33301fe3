# Cross-compiles for 32-bit Windows with the mingw-w64 i686 compiler that has the posix thread model
# (std::thread and std::mutex need it; the win32-model compiler lacks them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(FONIKA_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${FONIKA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FONIKA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${FONIKA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FONIKA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
