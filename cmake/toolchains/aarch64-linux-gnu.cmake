# Cross-build for 64-bit ARM Linux with Debian's cross compilers and the :arm64 development packages
# (scripts/packages-arm64.txt, `make cross-arm64`). Libraries and headers come from the multiarch
# paths (/usr/lib/aarch64-linux-gnu, /usr/include), packages through the arm64 pkg-config; programs
# run during the build and the tests run under qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Look for libraries, headers and CMake packages of the target only, never for host programs there.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the target")

# Without -L: the multiarch loader and libraries are found in their own places. Pointing qemu at
# the cross toolchain's libraries (/usr/aarch64-linux-gnu) mixes two glibc builds, and tests that
# fork a child hang.
find_program(NIGHTLINE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NIGHTLINE_QEMU_AARCH64})
