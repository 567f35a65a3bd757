#include "platform/gpi/packed_pels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LX_SSSE3_PELS 1
#endif

namespace lx::gpi {
namespace {

#ifdef LX_SSSE3_PELS
// Four pels a step: 16 bytes loaded, their first 12 shuffled into four 32-bit pels with a zero top
// byte. A step only loads while 4 bytes past its 12 are still pels of the row. Returns how many
// pels it converted.
__attribute__((target("ssse3"))) size_t unpack_ssse3(const uint8_t* from, uint32_t* to, size_t count)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    size_t i = 0;
    for (; i + 6 <= count; i += 4) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_shuffle_epi8(bytes, spread));
    }
    return i;
}

bool has_ssse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

}  // namespace

void unpack_row(const uint8_t* from, uint32_t* to, size_t count)
{
    size_t i = 0;
#ifdef LX_SSSE3_PELS
    if (has_ssse3()) i = unpack_ssse3(from, to, count);
#endif
    for (; i < count; ++i) to[i] = PackedPels::load_pel(from + 3 * i);
}

void pack_row(const uint32_t* from, uint8_t* to, size_t count)
{
    for (size_t i = 0; i < count; ++i) PackedPels::store_pel(to + 3 * i, from[i]);
}

}  // namespace lx::gpi
