// Runs of bytes measured sixteen at a time where the processor has SSE2
// (every x86-64), eight at a time in a 64-bit word elsewhere (WebAssembly
// among them): the fast paths of the encoding layers and of accent
// composition, which look at every byte of the input and of the output but
// act on few of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace byte_runs {

template <unsigned char... Bytes>
inline constexpr std::array<bool, 256> kIsOneOf = [] {
    std::array<bool, 256> table{};
    ((table[Bytes] = true), ...);
    return table;
}();

template <unsigned char... Bytes>
constexpr bool is_one_of(char c) {
    return kIsOneOf<Bytes...>[static_cast<unsigned char>(c)];
}

#if defined(__SSE2__)
inline __m128i block_at(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// One bit per byte of the block: set where the byte is one of Bytes.
template <unsigned char... Bytes>
unsigned hits_of(__m128i block) {
    return static_cast<unsigned>(
        _mm_movemask_epi8((_mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(Bytes))) | ...)));
}
#else
inline std::uint64_t word_at(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Nonzero when a byte of the word is NUL.
constexpr std::uint64_t nul_bytes_of(std::uint64_t word) { return (word - 0x0101010101010101ull) & ~word & kHighBits; }
#endif

}  // namespace byte_runs

// How many of the n bytes at p come before the first that is one of Bytes
// (n when none is).
template <unsigned char... Bytes>
size_t run_without(const char* p, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        if (const unsigned hits = byte_runs::hits_of<Bytes...>(byte_runs::block_at(p + i))) {
            return i + static_cast<size_t>(__builtin_ctz(hits));
        }
    }
#endif
    while (i < n && !byte_runs::is_one_of<Bytes...>(p[i])) ++i;
    return i;
}

// How many of the n bytes at p are ASCII (below 0x80) before the first that
// is not; with `nul_ends` NUL ends the run too.
template <bool nul_ends>
size_t ascii_run(const char* p, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i block = byte_runs::block_at(p + i);
        unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(block));
        if constexpr (nul_ends) stops |= byte_runs::hits_of<0>(block);
        if (stops != 0) return i + static_cast<size_t>(__builtin_ctz(stops));
    }
#else
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t word = byte_runs::word_at(p + i);
        std::uint64_t stops = word & byte_runs::kHighBits;
        if constexpr (nul_ends) stops |= byte_runs::nul_bytes_of(word);
        if (stops != 0) break;  // the byte loop finds which
    }
#endif
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80 && (!nul_ends || p[i] != '\0')) ++i;
    return i;
}

// Copies the ASCII run at `in` (as ascii_run<false> measures it) to `out`,
// which has room for n bytes and does not overlap `in`; returns its length.
// Bytes of `out` after the run may be overwritten with bytes of no meaning.
inline size_t copy_ascii_run(const char* in, size_t n, char* out) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i block = byte_runs::block_at(in + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
        if (const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(block))) {
            return i + static_cast<size_t>(__builtin_ctz(stops));
        }
    }
#else
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t word = byte_runs::word_at(in + i);
        std::memcpy(out + i, &word, sizeof word);
        if ((word & byte_runs::kHighBits) != 0) break;  // the byte loop finds where
    }
#endif
    for (; i < n && static_cast<unsigned char>(in[i]) < 0x80; ++i) out[i] = in[i];
    return i;
}
