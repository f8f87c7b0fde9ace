# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, for std::thread): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(K900_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${K900_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${K900_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${K900_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${K900_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ runtimes and winpthreads go into the program: k900.exe needs
# no DLL beside it but the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Wine runs the tests.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
