# The handheld's CPU and ABI: an ARM920T (ARMv4T), 32-bit ARM Linux, software floating
# point. Here the programs link Debian's armel libraries, which are ARMv5 builds, so
# they run under user-mode qemu's default CPU. On the console itself the same build
# files take the console's own toolchain file instead of this one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_C_FLAGS_INIT "-mcpu=arm920t -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm920t -mfloat-abi=soft")
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabi)

# SDL 1.2 and the libraries it needs, unpacked from Debian's armel packages into the
# folder VEXA_ARM_SYSROOT (scripts/setup --arm makes it). The C and C++ run-time
# libraries stay the cross toolchain's, at link time and under qemu.
set(VEXA_ARM_SYSROOT "$ENV{VEXA_ARM_SYSROOT}" CACHE PATH
    "SDL 1.2 for the ARM build, from Debian's armel packages (scripts/armel_sysroot)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEXA_ARM_SYSROOT)
if(VEXA_ARM_SYSROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VEXA_ARM_SYSROOT})
  set(vexa_arm_library_dirs
      ${VEXA_ARM_SYSROOT}/lib/arm-linux-gnueabi
      ${VEXA_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi
      ${VEXA_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/pulseaudio)
  string(JOIN ":" vexa_arm_library_path ${vexa_arm_library_dirs})
  # SDL's own dependencies must be found when a program links SDL, and when it runs.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${vexa_arm_library_path}")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      qemu-arm -L /usr/arm-linux-gnueabi -E LD_LIBRARY_PATH=${vexa_arm_library_path})
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${VEXA_ARM_SYSROOT})
  set(ENV{PKG_CONFIG_LIBDIR} ${VEXA_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig)
else()
  # pkg-config would offer the host's SDL for the target: let it find nothing.
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(ENV{PKG_CONFIG_LIBDIR} "")
endif()
