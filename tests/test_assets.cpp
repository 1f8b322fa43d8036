// The stage assets: what each routine loads into which slot, failures, and the release of
// replaced handles over a long session.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support.h"

namespace {

// Files as the game names them, and where they live on disk.
std::string OnDisk(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path.rfind("./", 0) == 0 ? path.substr(2) : path;
}

const char* const kCommonImages[] = {
    "DATA\\TOP10.png",   "DATA\\TOPR.png",    "DATA\\teki001.png", "DATA\\teki002.png", "DATA\\teki003.png",
    "DATA\\teki004.png", "DATA\\teki005.png", "DATA\\teki011.png", "DATA\\teki012.png", "DATA\\teki013.png",
    "DATA\\teki014.png", "DATA\\teki015.png", "DATA\\teki100.png", "DATA\\hosi1.png",   "DATA\\hosi2.png",
    "DATA\\hosi3.png",   "DATA\\tama1.png",   "DATA\\clear.png",   "DATA\\item001.png",
};
const char* const kMapLayerImages[] = {"teki101.png", "teki105.png", "teki110.png", "baku01.png", "baku02.png"};
const char* const kSounds[] = {"MUSIC\\tama.wav", "MUSIC\\teki.wav", "MUSIC\\start.mp3", "MUSIC\\normal.mp3",
                               "MUSIC\\item.wav"};

struct Routine {
  const char* name;
  void (*load)();
  int (*run)();
  const char* folder;
  const char* tiles;
};
const Routine kRoutines[] = {
    {"first", LoadStage1Assets, RunStage1, "DATA3\\", "./MAP/maptip3.png"},
    {"second", LoadStage2Assets, RunStage2, "DATA2\\", "./MAP/maptip2.png"},
    {"third", LoadStage3Assets, RunStage3, "DATA\\", "./MAP/maptip.png"},
};

class Assets : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const char* path : kCommonImages) Write(path, PngBytes(8, 8, 0xFF808080u));
    for (const char* folder : {"DATA\\", "DATA2\\", "DATA3\\"})
      for (const char* name : kMapLayerImages) Write(std::string(folder) + name, PngBytes(8, 8, 0xFF808080u));
    for (const Routine& r : kRoutines) Write(r.tiles, PngBytes(320, 320, 0xFF00A000u));
    Write("DATA\\hit.png", PngBytes(40, 8, 0xFFFFFFFFu));
    Write("DATA\\BOM.BMP", BmpBytes(768, 192, 0xFF8000u));
    Write("DATA\\NUM2.png", PngBytes(160, 32, 0xFFFFFF00u));
    for (const char* path : kSounds) Write(path, WavBytes(20));
    // What a stage start needs besides its assets.
    Write("DATA2/story.csv", "h\nh\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    Write("DATA/story.csv", "h\nh\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    Write("DATA\\load.png", PngBytes(4, 4, 0xFF203040u));
    Write("DATA\\clearTOP.png", PngBytes(4, 4, 0xFF402030u));
    Write("DATA\\taitle.png", PngBytes(4, 4, 0xFF102030u));
    for (const char* map : {"MAP/test.txt", "MAP/test2.txt", "MAP/test3.txt"})
      Write(map, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
  }
  void TearDown() override {
    chdir_.reset();
    GameTest::TearDown();
  }
  void Write(const std::string& path, const std::string& bytes) { dir_.Write(OnDisk(path), bytes); }
  void Remove(const std::string& path) { std::filesystem::remove(dir_.path() + "/" + OnDisk(path)); }

  // The handle that the last load of the path gave.
  static int HandleOf(const std::string& path) {
    int handle = 0;
    for (const KitCall& c : KitTestCalls())
      if ((c.op == KitOp::LoadImage || c.op == KitOp::LoadSound) && c.text == path) handle = c.handle;
    return handle;
  }

  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
};

std::vector<std::string> PathsOf(KitOp op) {
  std::vector<std::string> paths;
  for (const KitCall& c : CallsOf(op)) paths.push_back(c.text);
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

TEST_F(Assets, EachRoutineLoadsItsSetIntoTheSlots) {
  for (const Routine& r : kRoutines) {
    SCOPED_TRACE(r.name);
    KitTestClearCalls();
    r.load();

    std::vector<std::string> images(std::begin(kCommonImages), std::end(kCommonImages));
    for (const char* name : kMapLayerImages) images.push_back(std::string(r.folder) + name);
    std::sort(images.begin(), images.end());
    EXPECT_EQ(PathsOf(KitOp::LoadImage), images);
    std::vector<std::string> sheets = {"DATA\\BOM.BMP", "DATA\\NUM2.png", "DATA\\hit.png", r.tiles};
    std::sort(sheets.begin(), sheets.end());
    EXPECT_EQ(PathsOf(KitOp::LoadCells), sheets);
    std::vector<std::string> sounds(std::begin(kSounds), std::end(kSounds));
    std::sort(sounds.begin(), sounds.end());
    EXPECT_EQ(PathsOf(KitOp::LoadSound), sounds);

    const std::string f = r.folder;
    const std::pair<int, std::string> slots[] = {
        {gFrameImage, "DATA\\TOP10.png"},         {gDamageFlashImage, "DATA\\TOPR.png"},
        {gEnemyImage100, "DATA\\teki100.png"},    {gMapEnemyImage101, f + "teki101.png"},
        {gMapEnemyImage105, f + "teki105.png"},   {gMapEnemyImage110, f + "teki110.png"},
        {gWreckImageSmall, f + "baku01.png"},     {gWreckImageLarge, f + "baku02.png"},
        {gStarImage1, "DATA\\hosi1.png"},         {gStarImage2, "DATA\\hosi2.png"},
        {gStarImage3, "DATA\\hosi3.png"},         {gShotImage, "DATA\\tama1.png"},
        {gClearImage, "DATA\\clear.png"},         {gItemImage, "DATA\\item001.png"},
        {gShotSound, "MUSIC\\tama.wav"},          {gHitSound, "MUSIC\\teki.wav"},
        {gStartJingle, "MUSIC\\start.mp3"},       {gStageMusic, "MUSIC\\normal.mp3"},
        {gPowerUpMusic, "MUSIC\\item.wav"},
    };
    for (const auto& [slot, path] : slots) EXPECT_EQ(slot, HandleOf(path)) << path;
    for (int i = 0; i < 5; i++) {
      EXPECT_EQ(gEnemyFrameA[i], HandleOf("DATA\\teki00" + std::to_string(i + 1) + ".png"));
      EXPECT_EQ(gEnemyFrameB[i], HandleOf("DATA\\teki01" + std::to_string(i + 1) + ".png"));
    }
  }
}

TEST_F(Assets, SheetsAreCutIntoTheirCells) {
  LoadStage1Assets();
  const struct {
    const char* name;
    const int* cells;
    int count, width, height;
  } sheets[] = {
      {"hit sparks", gHitSparkImages, 5, 8, 8},
      {"explosions", gExplosionImages, 16, 96, 96},
      {"digits", gDigitImages, 10, 16, 32},
      {"tiles", gTileImages, 100, 32, 32},
  };
  for (const auto& s : sheets) {
    SCOPED_TRACE(s.name);
    for (int i = 0; i < s.count; i++) ASSERT_GT(s.cells[i], 0) << "cell " << i;
    // The last cell is a whole cell: drawn at (100, 100) it covers exactly its size.
    ClearTarget();
    DrawImage(100, 100, s.cells[s.count - 1], 0);
    EXPECT_NE(KitTestPixel(100, 100), 0u);
    EXPECT_NE(KitTestPixel(100 + s.width - 1, 100 + s.height - 1), 0u);
    EXPECT_EQ(KitTestPixel(100 + s.width, 100), 0u);
    EXPECT_EQ(KitTestPixel(100, 100 + s.height), 0u);
  }
}

TEST_F(Assets, MissingFiles) {
  // A single image or sound that fails leaves -1 for that stage; the rest loads.
  Remove("DATA\\hosi2.png");
  Remove("MUSIC\\teki.wav");
  Remove("./MAP/maptip3.png");
  LoadStage1Assets();
  EXPECT_EQ(gStarImage2, -1);
  EXPECT_GT(gStarImage1, 0);
  EXPECT_EQ(gHitSound, -1);
  // No earlier sheet: no tiles.
  for (int h : gTileImages) ASSERT_EQ(h, 0);

  // A sheet that fails keeps the previous stage's cells, still live.
  Write("./MAP/maptip3.png", PngBytes(320, 320, 0xFF00A000u));
  LoadStage1Assets();
  int before[100];
  std::copy(std::begin(gTileImages), std::end(gTileImages), before);
  Remove("./MAP/maptip2.png");
  LoadStage2Assets();
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(gTileImages)));
  ClearTarget();
  DrawImage(0, 0, gTileImages[99], 0);
  EXPECT_EQ(KitTestPixel(0, 0), 0x00A000u) << "the first stage's tiles still draw";
  EXPECT_GT(gMapEnemyImage101, 0);

  // A sheet too small for its cells fails part-way through cutting: the same rule holds, and
  // the cells cut before the failure leave no live handle behind.
  const int live = KitTestLiveHandles();
  Write("./MAP/maptip2.png", PngBytes(320, 32, 0xFF0000A0u));
  LoadStage2Assets();
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(gTileImages)));
  ClearTarget();
  DrawImage(0, 0, gTileImages[0], 0);
  EXPECT_EQ(KitTestPixel(0, 0), 0x00A000u);
  EXPECT_EQ(KitTestLiveHandles(), live);
}

TEST_F(Assets, LongSessionHoldsOneStageOfHandles) {
  KitTestLogCalls(false);  // thirty stage starts make a long log
  int afterThree = -1;
  for (int stage = 1; stage <= 30; stage++) {
    if (stage % 5 == 1) {
      // Back to the title now and then: its picture comes and goes.
      KitTestKey(kKeyEscape, true);
      EXPECT_EQ(RunTitleScreen(), kOutcomeQuit);
    }
    KitTestKey(kKeyEscape, true);
    const Routine& r = kRoutines[(stage - 1) % 3];
    ASSERT_EQ(r.run(), kOutcomeQuit);
    if (stage == 1) {
      // One stage's set: 155 images, the two loading pictures and the five sounds when they load.
      const int sounds = gShotSound > 0 ? 5 : 0;
      EXPECT_EQ(KitTestLiveHandles(), 155 + 2 + sounds);
    }
    if (stage == 3) afterThree = KitTestLiveHandles();
  }
  EXPECT_EQ(KitTestLiveHandles(), afterThree);
}
