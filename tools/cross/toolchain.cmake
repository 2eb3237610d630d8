# Cross-building for another Debian architecture on Debian, with its cross
# toolchain (crossbuild-essential-ARCH) and its libraries installed beside
# this machine's (multiarch: libsdl2-dev:ARCH and so on). tools/check-arch
# passes the architecture's GNU triplet and CPU:
#   -DSKIMWING_CROSS_TRIPLET=aarch64-linux-gnu -DSKIMWING_CROSS_CPU=aarch64
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SKIMWING_CROSS_CPU})
set(CMAKE_C_COMPILER ${SKIMWING_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SKIMWING_CROSS_TRIPLET}-g++)
# Finds the architecture's packages in /usr/lib/TRIPLET, never this machine's.
set(CMAKE_LIBRARY_ARCHITECTURE ${SKIMWING_CROSS_TRIPLET})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SKIMWING_CROSS_TRIPLET SKIMWING_CROSS_CPU)
# pkg-config answers with the architecture's .pc files (wayland-client).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${SKIMWING_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

# Test programs run under qemu-user, the way the Windows ones run under wine;
# the architecture's own dynamic loader and libraries are where multiarch
# put them, so qemu needs no prefix of its own.
find_program(QEMU_PROGRAM NAMES qemu-${SKIMWING_CROSS_CPU}-static qemu-${SKIMWING_CROSS_CPU})
if(QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_PROGRAM})
endif()
