#pragma once
// Compiling kernels for instructions beyond the build's baseline. On x86 OVRA_X86 is defined and
// the intrinsics are included; OVRA_TARGET("...") lets GCC and clang compile one function for the
// named extensions (the rest of the build stays baseline), while MSVC accepts every intrinsic
// anywhere. Such a function may only run after cpuFeatures() said the processor has them.

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define OVRA_X86 1
#include <immintrin.h>
#if defined(_MSC_VER) && !defined(__clang__)
#define OVRA_TARGET(extensions)
#else
#define OVRA_TARGET(extensions) __attribute__((target(extensions)))
#endif
#endif
