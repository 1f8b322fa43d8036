// The shipped content in data/: every file the game names is there under its exact spelling and
// loads through the kit; the timetables and maps read cleanly through the game's own readers;
// every trigger tile a stage can reach has its template; the jingle fills the opening and still
// leaves the stage music room.
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support.h"

namespace {

// A path as the game spells it, as it lies under data/.
std::string OnDisk(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.rfind("./", 0) == 0) path.erase(0, 2);
  return DataDir() + "/" + path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's IHDR or a BMP's info header; 0 x 0 when neither.
std::pair<int, int> PixelSize(const std::string& bytes) {
  auto be32 = [&](size_t at) {
    return static_cast<int>((std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
                            (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
                            (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
                            std::uint32_t{static_cast<unsigned char>(bytes[at + 3])});
  };
  auto le32 = [&](size_t at) {
    return static_cast<int>(std::uint32_t{static_cast<unsigned char>(bytes[at])} |
                            (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8) |
                            (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 16) |
                            (std::uint32_t{static_cast<unsigned char>(bytes[at + 3])} << 24));
  };
  if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return {be32(16), be32(20)};
  if (bytes.size() >= 30 && bytes.compare(0, 2, "BM") == 0) return {le32(18), std::abs(le32(22))};
  return {0, 0};
}

struct ImageFile {
  const char* path;
  int width, height;  // 0 where the game fixes no size
};

// Single images, with the sizes that the screen layout depends on.
const ImageFile kImages[] = {
    {"DATA\\taitle.png", 800, 512},   {"DATA\\load.png", 800, 512},     {"DATA\\clearTOP.png", 800, 512},
    {"DATA\\TOP10.png", 800, 512},    {"DATA\\TOPR.png", 0, 0},         {"DATA\\teki001.png", 0, 0},
    {"DATA\\teki002.png", 0, 0},      {"DATA\\teki003.png", 0, 0},      {"DATA\\teki004.png", 0, 0},
    {"DATA\\teki005.png", 0, 0},      {"DATA\\teki011.png", 0, 0},      {"DATA\\teki012.png", 0, 0},
    {"DATA\\teki013.png", 0, 0},      {"DATA\\teki014.png", 0, 0},      {"DATA\\teki015.png", 0, 0},
    {"DATA\\teki100.png", 0, 0},      {"DATA\\hosi1.png", 0, 0},        {"DATA\\hosi2.png", 0, 0},
    {"DATA\\hosi3.png", 0, 0},        {"DATA\\tama1.png", 16, 16},      {"DATA\\clear.png", 0, 0},
    {"DATA\\item001.png", 0, 0},      {"DATA3\\teki101.png", 0, 0},     {"DATA3\\teki105.png", 0, 0},
    {"DATA3\\teki110.png", 0, 0},     {"DATA3\\baku01.png", 0, 0},      {"DATA3\\baku02.png", 0, 0},
    {"DATA2\\teki101.png", 0, 0},     {"DATA2\\teki105.png", 0, 0},     {"DATA2\\teki110.png", 0, 0},
    {"DATA2\\baku01.png", 0, 0},      {"DATA2\\baku02.png", 0, 0},      {"DATA\\teki101.png", 0, 0},
    {"DATA\\teki105.png", 0, 0},      {"DATA\\teki110.png", 0, 0},      {"DATA\\baku01.png", 0, 0},
    {"DATA\\baku02.png", 0, 0},
};

struct CellSheet {
  const char* path;
  int total, across, down, cellWidth, cellHeight;
};

const CellSheet kSheets[] = {
    {"DATA\\hit.png", 5, 5, 1, 8, 8},          {"DATA\\BOM.BMP", 16, 8, 2, 96, 96},
    {"DATA\\NUM2.png", 10, 10, 1, 16, 32},     {"./MAP/maptip3.png", 100, 10, 10, 32, 32},
    {"./MAP/maptip2.png", 100, 10, 10, 32, 32}, {"./MAP/maptip.png", 100, 10, 10, 32, 32},
};

const char* const kSounds[] = {"MUSIC\\tama.wav", "MUSIC\\teki.wav", "MUSIC\\start.mp3", "MUSIC\\normal.mp3",
                               "MUSIC\\item.wav"};

struct StageFiles {
  const char* story;
  const char* map;
};

const StageFiles kStages[] = {
    {"DATA2/story.csv", "MAP/test3.txt"}, {"DATA2/story.csv", "MAP/test2.txt"}, {"DATA/story.csv", "MAP/test.txt"}};

using Content = DataTest;

TEST_F(Content, EveryImageExistsAndLoads) {
  for (const ImageFile& f : kImages) {
    SCOPED_TRACE(f.path);
    const std::string bytes = ReadAll(OnDisk(f.path));
    ASSERT_FALSE(bytes.empty()) << "missing under data/ with this exact spelling";
    EXPECT_GT(LoadImageFile(f.path, 0), 0);
    if (f.width != 0) {
      EXPECT_EQ(PixelSize(bytes), std::make_pair(f.width, f.height));
    }
  }
}

TEST_F(Content, EveryCellSheetHasExactlyItsCells) {
  for (const CellSheet& s : kSheets) {
    SCOPED_TRACE(s.path);
    const std::string bytes = ReadAll(OnDisk(s.path));
    ASSERT_FALSE(bytes.empty()) << "missing under data/ with this exact spelling";
    // The sheet is exactly its grid of cells: no cell cut short, nothing left over.
    EXPECT_EQ(PixelSize(bytes), std::make_pair(s.across * s.cellWidth, s.down * s.cellHeight));
    int handles[100];
    std::fill(std::begin(handles), std::end(handles), 0);
    ASSERT_EQ(LoadImageCells(s.path, s.total, s.across, s.down, s.cellWidth, s.cellHeight, handles, 0), 0);
    EXPECT_EQ(std::set<int>(handles, handles + s.total).size(), static_cast<size_t>(s.total));
    EXPECT_GT(*std::min_element(handles, handles + s.total), 0);
  }
  // The explosions are a real 24-bit BMP.
  const std::string bom = ReadAll(OnDisk("DATA\\BOM.BMP"));
  ASSERT_GE(bom.size(), 30u);
  EXPECT_EQ(static_cast<unsigned char>(bom[28]), 24);
}

TEST_F(Content, EverySoundExistsAndLoads) {
  for (const char* path : kSounds) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(std::filesystem::is_regular_file(OnDisk(path))) << "missing under data/ with this exact spelling";
    EXPECT_GT(LoadSound(path, 3, -1), 0);
  }
}

// Decoded lengths through the mixer the kit has opened. The stage music starts in frame 550 only
// if the jingle has ended: 548 frame periods after the jingle started in frame 1, 9.13 s at 60
// frames a second. The jingle fills all of that but at most 1.2 s, and ends with half a second
// to spare for a late audio device. The two musics are loops of 20 to 60 seconds.
TEST_F(Content, MusicLengths) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "no mixer open under SDL's dummy audio driver";
  const double bytesPerSecond = static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  auto seconds = [&](const char* path) {
    Mix_Chunk* chunk = Mix_LoadWAV(OnDisk(path).c_str());
    if (chunk == nullptr) return -1.0;
    const double s = chunk->alen / bytesPerSecond;
    Mix_FreeChunk(chunk);
    return s;
  };
  const double jingle = seconds("MUSIC\\start.mp3");
  const double frame550 = 548 / 60.0;
  EXPECT_GE(jingle, frame550 - 1.2) << "the stage must not fall silent long before its music";
  EXPECT_LE(jingle, frame550 - 0.5) << "the jingle must end well before frame 550";
  for (const char* loop : {"MUSIC\\normal.mp3", "MUSIC\\item.wav"}) {
    EXPECT_GE(seconds(loop), 20.0) << loop;
    EXPECT_LE(seconds(loop), 60.0) << loop;
  }
}

// Rows are counted by fields: a line with a field too many or too few would shift every later
// row. One loading frame per row, so the frames count the rows the reader completed.
TEST_F(Content, TimetablesReadRowForRow) {
  for (const char* path : {"DATA2/story.csv", "DATA/story.csv"}) {
    SCOPED_TRACE(path);
    int dataLines = 0;
    {
      std::ifstream in(OnDisk(path));
      std::string line;
      for (int n = 0; std::getline(in, line); n++)
        if (n >= 2 && !line.empty() && line[0] != '/') dataLines++;
    }
    std::memset(gStory, 0, sizeof gStory);
    KitTestClearCalls();
    LoadStoryFile(path);
    ASSERT_EQ(static_cast<int>(CallsOf(KitOp::Present).size()), dataLines);
    bool boss = false, item = false;
    for (int r = 0; r < dataLines; r++) {
      const StoryRow& row = gStory[r];
      SCOPED_TRACE("row " + std::to_string(r));
      if (row.time == 0 && row.kind == 0) continue;  // a blank row, which matches no frame
      const bool timed = row.time >= 1 && row.time <= 9200;
      const bool isTemplate = row.time >= 10000 && row.time <= 10002;
      EXPECT_TRUE(timed || isTemplate) << row.time;
      if (isTemplate) {
        // A template of another kind would never scroll and would hold its slot for good.
        EXPECT_EQ(row.kind, 100);
        EXPECT_TRUE(row.imageKind == 101 || row.imageKind == 105 || row.imageKind == 110) << row.imageKind;
        EXPECT_TRUE(row.size >= 1 && row.size <= 64) << row.size;  // a wreck image is drawn up to 64
      } else {
        const bool moving = row.kind >= 1 && row.kind <= 14;
        EXPECT_TRUE(moving || row.kind == 50 || row.kind == 51 || row.kind == 200) << row.kind;
        boss = boss || row.kind == 50;
        item = item || row.kind == 200;
      }
    }
    EXPECT_TRUE(boss);
    EXPECT_TRUE(item);
  }
}

// Each stage's map read by the game's reader and scrolled through every row that a stage can
// show, from both scroll phases a stage can begin with, so every trigger tile that can act does.
TEST_F(Content, MapsScrollThroughAStageAndTheirTriggersHaveTemplates) {
  KitTestLogCalls(false);  // tens of thousands of map frames
  for (const StageFiles& stage : kStages) {
    SCOPED_TRACE(stage.map);
    std::memset(gStory, 0, sizeof gStory);
    LoadStoryFile(stage.story);
    int templates[3] = {};
    for (const StoryRow& row : gStory)
      if (row.time >= 10000 && row.time <= 10002) templates[row.time - 10000]++;

    ASSERT_EQ(LoadMapFile(stage.map), 0);
    // Rows 173 to 478 are the ones drawn; a tile above 100 there would end the game.
    for (int r = 173; r <= 478; r++)
      for (int c = 0; c < kMapColumns; c++) ASSERT_LE(gMap[r][c], 100) << "row " << r << ", column " << c;

    for (int startPhase : {0, 17}) {
      // Rows 174 to 461 act from phase 0, rows 173 to 460 from phase 17.
      const int firstActing = startPhase == 0 ? 174 : 173, lastActing = startPhase == 0 ? 461 : 460;
      int expectedSpawns = 0;
      for (int r = firstActing; r <= lastActing; r++) {
        for (int c = 0; c < kMapColumns; c++) {
          const int t = gMap[r][c];
          const int id = t == 80 ? 0 : t == 81 ? 1 : t == 83 ? 2 : -1;
          if (id < 0) continue;
          EXPECT_GT(templates[id], 0) << "tile " << t << " in row " << r << " has no template row "
                                      << 10000 + id << " in " << stage.story;
          expectedSpawns += templates[id];
        }
      }
      gScrollRow = 480;
      gScrollPixel = startPhase;
      gSpawnCount = 0;
      for (int frame = 1; frame <= 9200; frame++) {
        DrawScrollingMap();
        // Only the placements are counted here; free the slots so the table never fills.
        std::memset(gMapEnemies, 0, sizeof gMapEnemies);
      }
      EXPECT_EQ(gSpawnCount, expectedSpawns) << "from phase " << startPhase;
    }
  }
}

}  // namespace
