// Runs of bytes measured sixteen at a time where the processor has SSE2
// (every x86-64), a byte at a time elsewhere: the fast paths of the
// encoding layers and of accent composition, which look at every byte of
// the input and of the output but act on few of them.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace byte_runs {

#if defined(__SSE2__)
// One bit per byte of the block: set where the byte is one of Bytes.
template <unsigned char... Bytes>
inline unsigned hits_of(__m128i block) {
    return static_cast<unsigned>(
        _mm_movemask_epi8((_mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(Bytes))) | ...)));
}

inline __m128i block_at(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

template <unsigned char... Bytes>
constexpr bool is_one_of(char c) {
    return ((static_cast<unsigned char>(c) == Bytes) || ...);
}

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
#endif
    for (; i < n && static_cast<unsigned char>(in[i]) < 0x80; ++i) out[i] = in[i];
    return i;
}
