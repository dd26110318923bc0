// Sixteen bytes of text as one vector of the compiler's own, which it turns
// into the machine's vector instructions where it has them (SSE2, the
// WebAssembly build's SIMD128) and into plain code elsewhere: for the scans
// over long texts in the word tables and the word file. A comparison of
// vectors gives marks, bytes of 0xFF where it holds and 0 elsewhere.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byte_vectors {

// The halves below are read as numbers whose lowest byte comes first, as on
// every machine the programs are built for.
static_assert(std::endian::native == std::endian::little);

using Bytes16 = unsigned char __attribute__((vector_size(16)));

// Whether the machine has vector instructions for them. Without (the
// WebAssembly build goes without SIMD) every operation on a vector becomes
// sixteen on bytes: the scans then go a byte or a word at a time, in less
// code and no slower.
#if defined(__SSE2__) || defined(__wasm_simd128__) || defined(__ARM_NEON)
inline constexpr bool kMachineVectors = true;
#else
inline constexpr bool kMachineVectors = false;
#endif

inline Bytes16 load16(const char* bytes) {
    Bytes16 sixteen;
    std::memcpy(&sixteen, bytes, 16);
    return sixteen;
}

// Marks (or any bytes) as the vector type, whatever comparison made them.
template <class Vector>
Bytes16 as_bytes(Vector marks) {
    return reinterpret_cast<Bytes16>(marks);
}

// The first of sixteen bytes that is not zero; 16 when all are.
inline int first_nonzero(Bytes16 bytes) {
    std::uint64_t halves[2];  // bytes 0 to 7 and 8 to 15
    std::memcpy(halves, &bytes, 16);
    if (halves[0] != 0) return std::countr_zero(halves[0]) / 8;
    if (halves[1] != 0) return 8 + std::countr_zero(halves[1]) / 8;
    return 16;
}

// The last of sixteen bytes that is not zero; -1 when all are.
inline int last_nonzero(Bytes16 bytes) {
    std::uint64_t halves[2];
    std::memcpy(halves, &bytes, 16);
    if (halves[1] != 0) return 15 - std::countl_zero(halves[1]) / 8;
    if (halves[0] != 0) return 7 - std::countl_zero(halves[0]) / 8;
    return -1;
}

}  // namespace byte_vectors
