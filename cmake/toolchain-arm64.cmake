# Cross build for arm64 (64-bit Raspberry Pi OS, Debian arm64):
#     cmake -S . -B build/arm64 --toolchain cmake/toolchain-arm64.cmake
# Needs g++-aarch64-linux-gnu, the arm64 -dev packages and qemu-user-static
# (tools/cross-test installs them).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(FEN_CROSS_TRIPLET aarch64-linux-gnu)
set(FEN_CROSS_QEMU qemu-aarch64-static)
set(FEN_CROSS_DEB_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
