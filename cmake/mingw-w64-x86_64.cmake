# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain
# (packages mingw-w64 and g++-mingw-w64-x86-64). Headers and libraries come
# from the cross-compiler's own sysroot, never from the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PELTO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PELTO_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PELTO_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${PELTO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PELTO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
