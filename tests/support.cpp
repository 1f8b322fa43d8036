/*
 * Holds the shared test helpers. ResetGameState zeroes the game's globals and reseeds the
 * generator. PrimeRandom searches for a generator state that yields chosen raw draws, and RawFor
 * gives the raw range behind one RandomRange result. The GameTest and DataTest fixtures start the
 * headless kit per test and, for DataTest, move into the data folder, restoring in reverse order.
 * The asset builders write minimal stored-deflate PNGs, bottom-up 24-bit BMPs and mono 16-bit WAVs
 * byte by byte.
 */
#include "support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
// No test plays through a real sound device, the programs that the tests start included.
// (ctest cannot carry a second variable through the discovered tests' environment.)
const bool gSilentAudio = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();
}  // namespace

std::string DataDir() { return std::string(VELKORAND_SOURCE_DIR) + "/data"; }

void ResetGameState() {
  std::memset(gStory, 0, sizeof gStory);
  std::memset(gEnemies, 0, sizeof gEnemies);
  std::memset(gMapEnemies, 0, sizeof gMapEnemies);
  std::memset(&gPowerItem, 0, sizeof gPowerItem);
  std::memset(gShots, 0, sizeof gShots);
  std::memset(gBullets, 0, sizeof gBullets);
  std::memset(gHitSparks, 0, sizeof gHitSparks);
  std::memset(gExplosions, 0, sizeof gExplosions);
  std::memset(gMapExplosions, 0, sizeof gMapExplosions);
  std::memset(gStars, 0, sizeof gStars);
  std::memset(gMap, 0, sizeof gMap);
  std::memset(gHudScale, 0, sizeof gHudScale);
  // Every listed global is a plain int, image and sound handle slots included. An int global
  // missing from this list keeps its value from one test to the next.
  for (int* v : {&gFrameCount, &gStageNumber, &gScore, &gHiScore, &gLife, &gSpawnCount, &gHitCount,
                 &gHitRate, &gPrevHitRate, &gPoweredUp, &gMusicStarted, &gPlayerX, &gPlayerY,
                 &gMouseX, &gMouseY, &gMouseButtons, &gPrevMouseButtons, &gAutoFireCounter,
                 &gBossX, &gBossY, &gScrollRow, &gScrollPixel, &gStarImage1, &gStarImage2,
                 &gStarImage3, &gShotImage, &gEnemyImage100, &gMapEnemyImage101,
                 &gMapEnemyImage105, &gMapEnemyImage110, &gWreckImageSmall, &gWreckImageLarge,
                 &gItemImage, &gFrameImage, &gDamageFlashImage, &gClearImage, &gShotSound,
                 &gHitSound, &gStartJingle, &gStageMusic, &gPowerUpMusic, &gLoadingImage,
                 &gLoadingImageAlt})
    *v = 0;
  std::memset(gEnemyFrameA, 0, sizeof gEnemyFrameA);
  std::memset(gEnemyFrameB, 0, sizeof gEnemyFrameB);
  std::memset(gHitSparkImages, 0, sizeof gHitSparkImages);
  std::memset(gExplosionImages, 0, sizeof gExplosionImages);
  std::memset(gDigitImages, 0, sizeof gDigitImages);
  std::memset(gTileImages, 0, sizeof gTileImages);
  // Seeds with the state that one generator step (s*22695477+1) takes from 1.
  SetRandomState(1u * 22695477u + 1u);
}

namespace {
constexpr std::uint32_t kMul = 22695477u;

std::uint32_t Inverse(std::uint32_t a) {
  std::uint32_t x = a;  // Newton's iteration for the inverse modulo 2^32
  // For odd a, x = a is already correct to 3 bits, and each step doubles the correct bits (3, 6,
  // 12, 24, 48), so five steps cover all 32.
  for (int i = 0; i < 5; i++) x *= 2u - a * x;
  return x;
}

// Bits 16..30 of the state, so 0..32767.
int Raw(std::uint32_t state) { return static_cast<int>((state >> 16) & 32767u); }
}  // namespace

bool PrimeRandom(const std::vector<std::pair<int, int>>& rawRanges) {
  // An empty list needs no particular state, so the generator is left alone.
  if (rawRanges.empty()) return true;
  const std::uint32_t inv = Inverse(kMul);
  auto [lo0, hi0] = rawRanges[0];
  for (int r0 = lo0; r0 <= hi0; r0++) {
    // r0 fixes bits 16..30 of the first drawn state. free supplies its low 16 bits and bit 31
    // (free >> 16 is 0 or 1), so all 2^17 states with that raw value are tried.
    for (std::uint32_t free = 0; free < (1u << 17); free++) {
      std::uint32_t s1 = (static_cast<std::uint32_t>(r0) << 16) | (free & 0xFFFFu) | ((free >> 16) << 31);
      std::uint32_t s = s1;
      bool ok = true;
      for (size_t k = 1; k < rawRanges.size() && ok; k++) {
        // Steps forward as the generator would, checking each later draw against its range.
        s = s * kMul + 1u;
        ok = Raw(s) >= rawRanges[k].first && Raw(s) <= rawRanges[k].second;
      }
      if (ok) {
        // (s1 - 1) * inv is the state whose next step is s1, so the next draw yields r0.
        SetRandomState((s1 - 1u) * inv);
        return true;
      }
    }
  }
  // Also reached when the first range is empty (lo > hi).
  return false;
}

std::pair<int, int> RawFor(int lo, int hi, int want) {
  const long n = static_cast<long>(hi) - lo + 1;
  const long k = static_cast<long>(want) - lo;
  // Returns the raw values r for which r*n/32768, rounded down, equals want-lo. For lo=0, hi=2,
  // want=1: n=3, k=1, first=10923 and last=21845; 10922 gives 0 and 21846 gives 2.
  const long first = (k * 32768 + n - 1) / n;
  const long last = ((k + 1) * 32768 + n - 1) / n - 1;
  return {static_cast<int>(first), static_cast<int>(last)};
}

ScopedChdir::ScopedChdir(const std::string& dir) {
  // The old directory is saved first, so the destructor can return to it.
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() { std::filesystem::current_path(previous_); }

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkorand-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // mkdtemp replaces the Xs in place, so it needs the writable NUL-terminated copy; without a
  // folder no test can go on.
  if (!mkdtemp(buf.data())) std::abort();
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives equal begin and end iterators, hence an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<KitCall> CallsOf(KitOp op) {
  std::vector<KitCall> out;
  for (const KitCall& c : KitTestCalls())
    if (c.op == op) out.push_back(c);
  return out;
}

void GameTest::StartKit() {
  KitTestReset();
  KitTestUseHeadless();
  if (pacedLikeAWindow) KitTestUseVirtualPacing();
  // A fatal assertion returns from StartKit, so the remaining steps are skipped when the library
  // fails to start.
  ASSERT_EQ(StartLibrary(), 0);
  SelectDrawTarget(kBackBuffer);
  KitTestLogCalls(true);
  ResetGameState();
}

void GameTest::TearDown() { KitTestReset(); }

void DataTest::SetUp() {
  GameTest::SetUp();
  chdir_ = std::make_unique<ScopedChdir>(DataDir());
}

void DataTest::TearDown() {
  // Undoes in reverse: the old directory is restored before the kit is reset.
  chdir_.reset();
  GameTest::TearDown();
}

namespace {
void PutLE(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<char>((v >> (8 * i)) & 255u));
}
void PutBE(std::string& out, std::uint32_t v) {
  for (int i = 3; i >= 0; i--) out.push_back(static_cast<char>((v >> (8 * i)) & 255u));
}
std::uint32_t Crc32(const std::string& bytes, size_t from) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); i++) {
    crc ^= static_cast<unsigned char>(bytes[i]);
    // Reflected CRC-32 as PNG uses it; 0u - (crc & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is xored in without a branch.
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
void PngChunk(std::string& out, const char* type, const std::string& data) {
  PutBE(out, static_cast<std::uint32_t>(data.size()));
  // The length covers the data only, while the CRC covers the type and the data, hence start is
  // taken after the length.
  const size_t start = out.size();
  out += type;
  out += data;
  PutBE(out, Crc32(out, start));
}
}  // namespace

std::string PngBytes(int width, int height, std::uint32_t argb) {
  return PngBytes(width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height, argb));
}

std::string PngBytes(int width, int height, const std::vector<std::uint32_t>& pixels) {
  // Rows of filter byte 0 and RGBA, kept in stored (uncompressed) deflate blocks.
  std::string raw;
  for (int y = 0; y < height; y++) {
    raw.push_back(0);
    for (int x = 0; x < width; x++) {
      const std::uint32_t argb = pixels[static_cast<size_t>(y) * width + x];
      // ARGB is stored in R, G, B, A order.
      raw.push_back(static_cast<char>((argb >> 16) & 255u));
      raw.push_back(static_cast<char>((argb >> 8) & 255u));
      raw.push_back(static_cast<char>(argb & 255u));
      raw.push_back(static_cast<char>(argb >> 24));
    }
  }
  // zlib header: 0x7801 = 30721 = 31 × 991, a multiple of 31 as zlib requires.
  std::string z = "\x78\x01";
  size_t pos = 0;
  // Stored blocks hold at most 65535 bytes: 70000 raw bytes give a 65535-byte block and a final
  // 4465-byte one. do-while means an empty image still emits one final empty block.
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    // The whole byte carries the final-block bit with type 00; a stored block's header is padded
    // to a byte anyway.
    z.push_back(pos + n == raw.size() ? 1 : 0);
    PutLE(z, static_cast<std::uint32_t>(n), 2);
    PutLE(z, static_cast<std::uint32_t>(~n & 0xFFFFu), 2);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 over the uncompressed rows, stored big-endian after the deflate data.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521u;
    b = (b + a) % 65521u;
  }
  PutBE(z, (b << 16) | a);

  std::string ihdr;
  PutBE(ihdr, static_cast<std::uint32_t>(width));
  PutBE(ihdr, static_cast<std::uint32_t>(height));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  PngChunk(out, "IHDR", ihdr);
  PngChunk(out, "IDAT", z);
  PngChunk(out, "IEND", "");
  return out;
}

std::string BmpBytes(int width, int height, std::uint32_t rgb) {
  return BmpBytes(width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height, rgb));
}

std::string BmpBytes(int width, int height, const std::vector<std::uint32_t>& pixels) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes and a stride of 16.
  const int stride = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * height);
  std::string out = "BM";
  PutLE(out, 54 + pixelBytes, 4);
  PutLE(out, 0, 4);
  // Pixels start after the 14-byte file header and the 40-byte info header.
  PutLE(out, 54, 4);
  PutLE(out, 40, 4);
  PutLE(out, static_cast<std::uint32_t>(width), 4);
  // A positive height means the rows are stored bottom-up, hence the loop below.
  PutLE(out, static_cast<std::uint32_t>(height), 4);
  PutLE(out, 1, 2);
  PutLE(out, 24, 2);
  PutLE(out, 0, 4);
  PutLE(out, pixelBytes, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  for (int y = height - 1; y >= 0; y--) {  // bottom row first
    for (int x = 0; x < width; x++) {
      const std::uint32_t rgb = pixels[static_cast<size_t>(y) * width + x];
      // BMP stores each pixel as B, G, R.
      out.push_back(static_cast<char>(rgb & 255u));
      out.push_back(static_cast<char>((rgb >> 8) & 255u));
      out.push_back(static_cast<char>((rgb >> 16) & 255u));
    }
    out.append(static_cast<size_t>(stride - width * 3), '\0');
  }
  return out;
}

std::string WavBytes(int rate, const std::vector<std::int16_t>& samples) {
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size()) * 2;
  std::string out = "RIFF";
  // 36 counts "WAVE", the 24-byte fmt chunk and the data chunk's 8-byte header.
  PutLE(out, 36 + bytes, 4);
  out += "WAVEfmt ";
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 1, 2);  // mono
  PutLE(out, static_cast<std::uint32_t>(rate), 4);
  // Byte rate and block align for mono 16-bit: 2 bytes per sample.
  PutLE(out, static_cast<std::uint32_t>(rate) * 2, 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  out += "data";
  PutLE(out, bytes, 4);
  for (const std::int16_t v : samples) PutLE(out, static_cast<std::uint16_t>(v), 2);
  return out;
}

std::string WavBytes(int milliseconds, int rate, int periodSamples, int amplitude) {
  // Computed in long long so that rate*milliseconds cannot overflow; 100 ms at 22050 gives 2205
  // samples.
  std::vector<std::int16_t> samples(static_cast<size_t>(static_cast<long long>(rate) * milliseconds / 1000));
  for (size_t i = 0; i < samples.size(); i++) {
    // The first half of each period is high: period 4 gives high, high, low, low, and period 5
    // gives 2 high then 3 low. Period 0 gives all -amplitude, which is silence when amplitude is
    // 0.
    const bool high = periodSamples > 0 && static_cast<int>(i % periodSamples) < periodSamples / 2;
    samples[i] = static_cast<std::int16_t>(high ? amplitude : -amplitude);
  }
  return WavBytes(rate, samples);
}
