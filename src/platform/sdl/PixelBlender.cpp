/*
 * Blends one row of ARGB pixels at a time, either with a single colour or with a second row that
 * carries its own alpha. Both row functions start with AVX2 where the build and the processor have
 * it, take back the number of pixels done, and let narrower loops finish from that index. The
 * vector loops must round exactly as the per-pixel functions do, or the last columns of a row
 * would differ from the rest.
 */
#include "platform/sdl/PixelBlender.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZOODROP_BLEND_AVX2 1
#endif

namespace {
// x / 255 for 0 <= x <= 255 * 255, without dividing.
constexpr unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// The colour's share of a blend, premultiplied as the renderer does, packed as an ARGB pixel.
std::uint32_t PremultipliedPixel(Color c) {
    // The alpha byte is a itself, since 255 * a / 255 = a. The truncated colour bytes are at most
    // a, which FillPixel relies on.
    const unsigned a = c.a;
    return (a << 24) | ((c.r * a / 255) << 16) | ((c.g * a / 255) << 8) | (c.b * a / 255);
}

// The kept share is at most 255 - a and the added share at most a, so a channel cannot pass 255
// and carry into its neighbour. At alpha 128 (keep 127), 200 under a colour channel of 100 gives
// 25400 / 255 = 99 plus 12800 / 255 = 50, so 149.
std::uint32_t FillPixel(std::uint32_t d, unsigned keep, std::uint32_t add) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned channel = Div255(((d >> shift) & 255u) * keep) + ((add >> shift) & 255u);
        out |= channel << shift;
    }
    return out;
}
#if defined(ZOODROP_BLEND_AVX2)
// Eight pixels at a time where the processor can (most x86-64 ones made since 2013); returns how
// many pixels it blended.
__attribute__((target("avx2"))) int FillRowAvx2(std::uint32_t* row, int count, unsigned keep, std::uint32_t add) {
    const __m256i keep16 = _mm256_set1_epi16(static_cast<short>(keep));
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i add8 = _mm256_set1_epi32(static_cast<int>(add));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), keep16);
        __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), keep16);
        // Div255 in 16-bit lanes: the largest product gives 65025 + 1 + 254 = 65280, which still
        // fits unsigned, so the shifts must be logical ones.
        lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, one), _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, one), _mm256_srli_epi16(hi, 8)), 8);
        // Unpacking and packing both work within 128-bit halves, so the pixels come back in their
        // first order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_add_epi8(_mm256_packus_epi16(lo, hi), add8));
    }
    return i;
}

bool HasAvx2() {
    // The processor is asked once. The AVX2 functions may run only when this is true, whatever the
    // rest of the build targets.
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

__attribute__((target("avx2"))) int CopyRowAvx2(std::uint32_t* row, const std::uint32_t* source, int count) {
    // Each byte of a pixel replaced by the pixel's alpha.
    const __m256i alphaBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i allOnes = _mm256_set1_epi32(-1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        const __m256i a = _mm256_shuffle_epi8(s, alphaBytes);
        const __m256i keep = _mm256_xor_si256(a, allOnes);
        const __m256i k = _mm256_or_si256(s, opaque);
        // Both products are shifted before they are added. At alpha 128 with both channels 255
        // this gives 127 + 126 = 253, where shifting the sum would give 254.
        const __m256i lo = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(k, zero), _mm256_unpacklo_epi8(a, zero)), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(keep, zero)), 8));
        const __m256i hi = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(k, zero), _mm256_unpackhi_epi8(a, zero)), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(keep, zero)), 8));
        __m256i out = _mm256_packus_epi16(lo, hi);
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        // Dividing by 256 would darken the two end cases: at alpha 0 a channel of 200 would become
        // 199. Those pixels are therefore taken whole from the row or the source.
        out = _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(alpha, zero));
        out = _mm256_blendv_epi8(out, s, _mm256_cmpeq_epi32(alpha, full));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), out);
    }
    return i;
}
#endif

std::uint32_t CopyPixel(std::uint32_t d, std::uint32_t s) {
    const unsigned a = s >> 24;
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Alpha blends as 255, as in the vector loop, where it comes from or-ing in 0xFF000000.
        const unsigned k = shift == 24 ? 255u : (s >> shift) & 255u;
        out |= (((k * a) >> 8) + ((((d >> shift) & 255u) * (255u - a)) >> 8)) << shift;
    }
    return out;
}
} // namespace

void PixelBlender::FillRow(std::uint32_t* row, int count, Color color) {
    const unsigned keep = 255u - color.a;
    const std::uint32_t add = PremultipliedPixel(color);
    int i = 0;
#if defined(ZOODROP_BLEND_AVX2)
    if (HasAvx2()) {
        i = FillRowAvx2(row, count, keep, add);
    }
#endif
#if defined(__SSE2__)
    // Goes on from i, so with AVX2 a row of 15 pixels splits into 8 there, 4 here and 3 in the
    // last loop.
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i add8 = _mm_set1_epi32(static_cast<int>(add));
    // Four pixels at a time: channels widened to 16 bits, scaled, divided, narrowed and added to.
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), keep16);
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), keep16);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, one), _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, one), _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), add8));
    }
#endif
    for (; i < count; ++i) {
        row[i] = FillPixel(row[i], keep, add);
    }
}

bool PixelBlender::CopiesMatchRenderer() {
#if defined(ZOODROP_BLEND_AVX2)
    // The same check that picks CopyRow's vector loop. SdlCanvas keeps a text line's pixels for
    // CopyRow only when this is true.
    return HasAvx2();
#else
    return false;
#endif
}

void PixelBlender::CopyRow(std::uint32_t* row, const std::uint32_t* source, int count) {
    int i = 0;
#if defined(ZOODROP_BLEND_AVX2)
    if (HasAvx2()) {
        i = CopyRowAvx2(row, source, count);
    }
#endif
    for (; i < count; ++i) {
        row[i] = CopyPixel(row[i], source[i]);
    }
}
