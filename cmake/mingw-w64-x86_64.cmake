# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers. The -posix ones: the
# default thread model lacks std::mutex, which GoogleTest needs. Programs are linked statically so
# that they run without the compiler's DLLs, and tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TERNAK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TERNAK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERNAK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TERNAK_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TERNAK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian's wine64 package keeps its loader out of PATH unless the wine package is installed too.
find_program(TERNAK_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TERNAK_WINE64})
