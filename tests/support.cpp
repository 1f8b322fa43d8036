#include "support.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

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
  SetRandomState(1u * 22695477u + 1u);
}

namespace {
constexpr std::uint32_t kMul = 22695477u;

std::uint32_t Inverse(std::uint32_t a) {
  std::uint32_t x = a;  // Newton's iteration for the inverse modulo 2^32
  for (int i = 0; i < 5; i++) x *= 2u - a * x;
  return x;
}

int Raw(std::uint32_t state) { return static_cast<int>((state >> 16) & 32767u); }
}  // namespace

bool PrimeRandom(const std::vector<std::pair<int, int>>& rawRanges) {
  if (rawRanges.empty()) return true;
  const std::uint32_t inv = Inverse(kMul);
  auto [lo0, hi0] = rawRanges[0];
  for (int r0 = lo0; r0 <= hi0; r0++) {
    for (std::uint32_t free = 0; free < (1u << 17); free++) {
      std::uint32_t s1 = (static_cast<std::uint32_t>(r0) << 16) | (free & 0xFFFFu) | ((free >> 16) << 31);
      std::uint32_t s = s1;
      bool ok = true;
      for (size_t k = 1; k < rawRanges.size() && ok; k++) {
        s = s * kMul + 1u;
        ok = Raw(s) >= rawRanges[k].first && Raw(s) <= rawRanges[k].second;
      }
      if (ok) {
        SetRandomState((s1 - 1u) * inv);
        return true;
      }
    }
  }
  return false;
}

std::pair<int, int> RawFor(int lo, int hi, int want) {
  const long n = static_cast<long>(hi) - lo + 1;
  const long k = static_cast<long>(want) - lo;
  const long first = (k * 32768 + n - 1) / n;
  const long last = ((k + 1) * 32768 + n - 1) / n - 1;
  return {static_cast<int>(first), static_cast<int>(last)};
}

ScopedChdir::ScopedChdir(const std::string& dir) {
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() { std::filesystem::current_path(previous_); }

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkorand-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) std::abort();
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<KitCall> CallsOf(KitOp op) {
  std::vector<KitCall> out;
  for (const KitCall& c : KitTestCalls())
    if (c.op == op) out.push_back(c);
  return out;
}

void GameTest::SetUp() {
  KitTestReset();
  KitTestUseHeadless();
  ASSERT_EQ(StartLibrary(), 0);
  SelectDrawTarget(kBackBuffer);
  KitTestLogCalls(true);
  ResetGameState();
}

void GameTest::TearDown() { KitTestReset(); }
