# A build for another CPU with clang: DAVURURI_TARGET is the GNU triple (aarch64-linux-gnu,
# s390x-linux-gnu), DAVURURI_SYSROOT the target's own Debian libraries and headers unpacked by
# scripts/cross-check.sh. Linked by the triple's GNU ld (binutils-<triple>), which knows every
# Debian CPU; the tests run under qemu-user with the sysroot as its root for the dynamic loader,
# the C library's character-set modules and the terminal database library.
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${DAVURURI_TARGET}")
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${DAVURURI_TARGET})
# GoogleTest's project enables C as well.
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${DAVURURI_TARGET})
set(CMAKE_SYSROOT ${DAVURURI_SYSROOT})
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR}-static -L ${DAVURURI_SYSROOT})
# The checks that compile a test program see the same target.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DAVURURI_TARGET DAVURURI_SYSROOT)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
