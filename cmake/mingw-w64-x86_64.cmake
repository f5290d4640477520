# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX
# threads variant, which std::thread and std::mutex need). The programs are
# linked statically, so that no MinGW DLL has to travel with them, and the
# tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kora_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kora_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kora_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${kora_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${kora_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(KORA_WINE NAMES wine wine64)
if(KORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${KORA_WINE})
endif()
