# The part of a cross build that arm64 and armhf share: Debian's cross
# compiler for FEN_CROSS_TRIPLET, the target's libraries from multiarch
# (dpkg --add-architecture; they lie in /usr/lib/<triplet> beside the build
# machine's own), and its programs run by qemu-user-static with the target's
# library root, so that CTest and GoogleTest's discovery run the test
# binaries without binfmt_misc.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${FEN_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${FEN_CROSS_TRIPLET})

# Multiarch puts the target's loader (/lib/ld-linux-*.so.*) and libraries in
# the build machine's own root, so that root is the target's library root.
set(FEN_CROSS_LD_PREFIX "/" CACHE PATH "The target's library root, handed to qemu as -L")
set(CMAKE_CROSSCOMPILING_EMULATOR ${FEN_CROSS_QEMU} -L ${FEN_CROSS_LD_PREFIX})

# Programs are the build machine's; libraries, headers and packages only the
# target's (the multiarch directories under /usr).
set(CMAKE_FIND_ROOT_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (libvterm for the tests) reads the target's .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${FEN_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The package is of the target's architecture.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${FEN_CROSS_DEB_ARCH})
