// The journal's check, CRC-32 (reflected polynomial 0xEDB88320), in two
// forms that give the same values: tables sixteen bytes at a step, and, on
// x86-64 processors with a carry-less multiply, folding 64 bytes at a step
// (the method of Intel's white paper "Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ Instruction"). Reading a journal checks every
// line, so the check is a good part of the time a long journal takes.
#include <array>

#include "journal/journal.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define FINGERLY_CRC_FOLDING 1
#endif

namespace sys {
namespace {

using CrcTables = std::array<std::array<std::uint32_t, 256>, 16>;

constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (int s = 1; s < 16; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  return t;
}
constexpr CrcTables kCrc = MakeCrcTables();

// The running register (not inverted at either end) over `n` bytes.
std::uint32_t TableSteps(std::uint32_t crc, const unsigned char* p, std::size_t n) {
  auto word = [](const unsigned char* q) {
    return std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16 |
           std::uint32_t(q[3]) << 24;
  };
  while (n >= 16) {
    const std::uint32_t a = word(p) ^ crc, b = word(p + 4), c = word(p + 8), d = word(p + 12);
    crc = kCrc[15][a & 0xFF] ^ kCrc[14][(a >> 8) & 0xFF] ^ kCrc[13][(a >> 16) & 0xFF] ^
          kCrc[12][a >> 24] ^ kCrc[11][b & 0xFF] ^ kCrc[10][(b >> 8) & 0xFF] ^
          kCrc[9][(b >> 16) & 0xFF] ^ kCrc[8][b >> 24] ^ kCrc[7][c & 0xFF] ^
          kCrc[6][(c >> 8) & 0xFF] ^ kCrc[5][(c >> 16) & 0xFF] ^ kCrc[4][c >> 24] ^
          kCrc[3][d & 0xFF] ^ kCrc[2][(d >> 8) & 0xFF] ^ kCrc[1][(d >> 16) & 0xFF] ^
          kCrc[0][d >> 24];
    p += 16;
    n -= 16;
  }
  while (n--) crc = kCrc[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

#ifdef FINGERLY_CRC_FOLDING

#define FINGERLY_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

inline __m128i Load16(const unsigned char* q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// A 128-bit remainder carried on by the distance whose constants are in k,
// with the next 16 bytes added.
FINGERLY_FOLDING_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// The running register over `n` bytes, n at least 64 and a multiple of 16.
// The constants are powers of x modulo the polynomial, bit-reflected:
// x^(4*128+32) and x^(4*128-32) fold 64 bytes, x^(128+32) and x^(128-32)
// fold 16, x^64 folds to 64 bits; the last two are the polynomial and its
// Barrett quotient.
FINGERLY_FOLDING_TARGET std::uint32_t FoldingSteps(std::uint32_t crc, const unsigned char* p,
                                                   std::size_t n) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i polynomial = _mm_set_epi64x(0x01f7011641, 0x01db710641);

  __m128i x1 = _mm_xor_si128(Load16(p), _mm_cvtsi32_si128(int(crc)));
  __m128i x2 = Load16(p + 16), x3 = Load16(p + 32), x4 = Load16(p + 48);
  p += 64;
  n -= 64;
  while (n >= 64) {
    x1 = Fold(x1, k1k2, Load16(p));
    x2 = Fold(x2, k1k2, Load16(p + 16));
    x3 = Fold(x3, k1k2, Load16(p + 32));
    x4 = Fold(x4, k1k2, Load16(p + 48));
    p += 64;
    n -= 64;
  }
  x1 = Fold(x1, k3k4, x2);
  x1 = Fold(x1, k3k4, x3);
  x1 = Fold(x1, k3k4, x4);
  while (n >= 16) {
    x1 = Fold(x1, k3k4, Load16(p));
    p += 16;
    n -= 16;
  }

  // 128 bits to 64, then Barrett's reduction to 32.
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), polynomial, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), polynomial, 0x00);
  return std::uint32_t(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// Asked of the processor itself when first needed: the compiler's own
// feature test would link in a constructor that probes the processor at
// every start of the program, a cost every short run (--compare, --version)
// would pay for a journal it never checks.
bool CanFold() {
  static const bool can = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (ecx & bit_PCLMUL) != 0 && (ecx & bit_SSE4_1) != 0;
  }();
  return can;
}

#endif

}  // namespace

std::uint32_t Crc32WithTables(std::string_view bytes) {
  return ~TableSteps(~0u, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::uint32_t Crc32(std::string_view bytes) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  std::uint32_t crc = ~0u;
#ifdef FINGERLY_CRC_FOLDING
  if (n >= 64 && CanFold()) {
    const std::size_t folded = n & ~std::size_t(15);
    crc = FoldingSteps(crc, p, folded);
    p += folded;
    n -= folded;
  }
#endif
  return ~TableSteps(crc, p, n);
}

}  // namespace sys
