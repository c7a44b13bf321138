# Shared part of the two mingw-w64 toolchain files; OVRA_MINGW_PREFIX names the target triple.
set(CMAKE_C_COMPILER ${OVRA_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${OVRA_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${OVRA_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${OVRA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Every program must run alone on a Windows machine: no MinGW runtime DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
