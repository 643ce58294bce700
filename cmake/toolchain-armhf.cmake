# Cross build for armhf (32-bit Raspberry Pi OS, Debian armhf: ARMv7, hard
# float; 32-bit long, and time_t and off_t 32-bit unless asked for more):
#     cmake -S . -B build/armhf --toolchain cmake/toolchain-armhf.cmake
# Needs g++-arm-linux-gnueabihf, the armhf -dev packages and
# qemu-user-static (tools/cross-test installs them).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(FEN_CROSS_TRIPLET arm-linux-gnueabihf)
set(FEN_CROSS_QEMU qemu-arm-static)
set(FEN_CROSS_DEB_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
