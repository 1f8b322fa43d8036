// The map file reader and the scrolling map layer.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

#include "support.h"

namespace {

using Row16 = std::array<int, kMapColumns>;

// Sixteen numbers written as the map files write them.
std::string Line(const Row16& v) {
  // Joins the sixteen values with commas and ends the line after the last one, so Seq(1) gives
  // "1,2,…,16" and a newline.
  std::string s;
  for (int j = 0; j < kMapColumns; j++) s += std::to_string(v[j]) + (j < kMapColumns - 1 ? "," : "\n");
  return s;
}

// A row whose values are base, base + 1, ..., base + 15.
Row16 Seq(int base) {
  Row16 v{};
  for (int j = 0; j < kMapColumns; j++) v[j] = base + j;
  return v;
}

// Copies a row of gMap into an array so that whole rows can be compared with EXPECT_EQ and printed
// on failure.
Row16 MapRow(int r) {
  Row16 v{};
  for (int j = 0; j < kMapColumns; j++) v[j] = gMap[r][j];
  return v;
}

// Every row from `from` to the last equals `expected`.
void ExpectRowsFrom(int from, const Row16& expected) {
  // ASSERT_EQ returns from this helper at the first row that differs, so a broken map reports one
  // row instead of hundreds.
  for (int r = from; r < kMapRows; r++) ASSERT_EQ(MapRow(r), expected) << "row " << r;
}

// Writes `text` as a map file in a fresh directory and loads it.
void LoadText(const std::string& text) {
  // The ScopedChdir is destroyed before the TempDir, so the working directory is restored before
  // the directory goes; the map is already in gMap by then.
  TempDir dir;
  dir.Write("MAP/test.txt", text);
  ScopedChdir cd(dir.path());
  EXPECT_EQ(LoadMapFile("MAP/test.txt"), 0);
}

// One reader case: the name goes into the trace, file builds the map text and check inspects gMap
// after loading it.
struct ReaderCase {
  const char* name;
  std::function<std::string()> file;
  std::function<void()> check;
};

}  // namespace

TEST(MapReader, ReadsRowsAsTheScanAllows) {
  const ReaderCase cases[] = {
      {"300 rows: the rest repeat row 299",
       [] {
         std::string s;
         // The rows cycle through Seq(0) to Seq(84), so row 298 holds Seq(43) and row 299 holds
         // Seq(44), and the two can be told apart.
         for (int r = 0; r < 300; r++) s += Line(Seq(r % 85));
         return s;
       },
       [] {
         EXPECT_EQ(MapRow(0), Seq(0));
         EXPECT_EQ(MapRow(298), Seq(298 % 85));
         // Rows 299 to the last all hold Seq(44), since a file of 300 rows has nothing for them.
         ExpectRowsFrom(299, Seq(299 % 85));
       }},
      {"a line of ten numbers keeps the last six of the row before",
       [] { return Line(Seq(1)) + "21,22,23,24,25,26,27,28,29,30\n" + Line(Seq(41)); },
       [] {
         EXPECT_EQ(MapRow(0), Seq(1));
         // The short line fills ten values; the last six, 11 to 16, are still there from row 0.
         EXPECT_EQ(MapRow(1), (Row16{21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 11, 12, 13, 14, 15, 16}));
         // The third line of the file fills row 2, and as the file ends there every later row
         // repeats it.
         ExpectRowsFrom(2, Seq(41));
       }},
      {"seventeen numbers: the scan never gets past the extra comma",
       [] { return "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n" + Line(Seq(41)); },
       [] { ExpectRowsFrom(0, Seq(1)); }},
      {"white space before a comma stops the reading there",
       [] { return Line(Seq(1)) + "21,22,23 ,24,25,26,27,28,29,30,31,32,33,34,35,36\n" + Line(Seq(61)); },
       [] {
         EXPECT_EQ(MapRow(0), Seq(1));
         // Reading stops after 23, so 4 to 16 stay from row 0, and no later line is read: this row
         // repeats to the end.
         ExpectRowsFrom(1, (Row16{21, 22, 23, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
       }},
      {"fifteen 101s and one 0 load as they are",
       [] {
         // A 0 placed among the 101s shows that each value is stored as read, not checked against
         // its neighbours.
         Row16 v;
         v.fill(101);
         v[7] = 0;
         return Line(Seq(1)) + Line(v);
       },
       [] {
         Row16 v;
         v.fill(101);
         v[7] = 0;
         ExpectRowsFrom(1, v);
       }},
      {"signs and line breaks between numbers",
       [] { return "-1,+2,\n3,\t4,5,6,7,8,9,10,11,12,13,14,15,-100\n"; },
       [] { ExpectRowsFrom(0, (Row16{-1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -100})); }},
      {"more than 500 rows: the first 500 are stored",
       [] {
         std::string s;
         // 520 rows go in; rows 500 to 519 of the file have no place in gMap.
         for (int r = 0; r < 520; r++) s += Line(Seq(r % 90));
         return s;
       },
       [] {
         for (int r = 0; r < kMapRows; r++) ASSERT_EQ(MapRow(r), Seq(r % 90)) << "row " << r;
       }},
      {"an empty file gives empty rows", [] { return std::string(); }, [] { ExpectRowsFrom(0, Row16{}); }},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every cell is set to 77 after the reset, so any cell the reader leaves untouched shows up as
    // 77.
    ResetGameState();
    // Left-overs of an earlier map must not show through.
    for (auto& row : gMap)
      for (int& t : row) t = 77;
    LoadText(c.file());
    c.check();
  }
}

TEST(MapReader, ReloadStartsFromTheNewFile) {
  ResetGameState();
  // The second file gives row 0 only 5 and 6. The other fourteen values must come out as zero
  // rather than as 3 to 16 from the first file.
  LoadText(Line(Seq(1)));
  LoadText("5,6\n");
  // The persisting values belong to one reading: nothing of the first file leaks in.
  EXPECT_EQ(MapRow(0), (Row16{5, 6}));
}

TEST(MapReaderDeath, BadFilesEndTheProgram) {
  // With the threadsafe style the death-test child runs the test again from the start instead of
  // forking in the middle of the run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ResetGameState();
  Row16 bad;
  bad.fill(101);
  bad[15] = 2000000;
  TempDir dir;
  dir.Write("MAP/bad.txt", Line(Seq(1)) + Line(Seq(2)) + Line(bad) + Line(Seq(3)));
  ScopedChdir cd(dir.path());
  EXPECT_EXIT(LoadMapFile("MAP/bad.txt"), ::testing::ExitedWithCode(246),
              "MAP/bad.txt.*row 2.*above 100");
  EXPECT_EXIT(LoadMapFile("MAP/missing.txt"), ::testing::ExitedWithCode(254),
              "cannot open.*MAP/missing.txt");
}

// A folder, a FIFO or a device is a map file that cannot be opened: the same exit, without
// waiting on the FIFO, and the line says which file and why.
TEST(MapReaderDeath, WhatIsNotAFileCannotBeOpened) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ResetGameState();
  TempDir dir;
  dir.Write("MAP/test.txt/inside", "a folder where the map should be");
  // A FIFO, and a link to /dev/zero, both of which a plain open would wait on or read without end.
  ASSERT_EQ(mkfifo((dir.path() + "/MAP/test2.txt").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir.path() + "/MAP/test3.txt").c_str()), 0);
  ScopedChdir cd(dir.path());
  const struct {
    const char* path;
    const char* line;
  } cases[] = {
      {"MAP/test.txt", "velkorand: cannot open the map file MAP/test.txt \\(a folder, not a file\\)"},
      {"MAP/test2.txt", "velkorand: cannot open the map file MAP/test2.txt \\(a FIFO, not a file\\)"},
      {"MAP/test3.txt", "velkorand: cannot open the map file MAP/test3.txt \\(a device, not a file\\)"},
      {"MAP/none.txt", "velkorand: cannot open the map file MAP/none.txt \\(no such file\\)"},
  };
  // All four cases end with the same exit code 254; the regex escapes the parentheses of the
  // reason.
  for (const auto& c : cases) EXPECT_EXIT(LoadMapFile(c.path), ::testing::ExitedWithCode(254), c.line) << c.path;
}

// Drawing and the trigger tiles.
class ScrollingMap : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Each case starts at scroll row 480 and player x 174 unless it sets these itself.
    gScrollRow = 480;
    gPlayerX = 174;
  }
  // Runs `frames` map steps without logging the draws.
  void Scroll(int frames) {
    // Call logging is off for the thousands of steps, so only the calls the test makes afterwards
    // are recorded.
    KitTestLogCalls(false);
    for (int f = 0; f < frames; f++) DrawScrollingMap();
    KitTestLogCalls(true);
  }
};

TEST_F(ScrollingMap, ColumnsShiftAgainstThePlayerTruncatedTowardZero) {
  // Row 470 is screen row 9; every other cell is empty.
  for (auto& row : gMap)
    for (int& t : row) t = 100;
  // Each column of row 470 gets its own tile 10+j with its own image, so each draw can be matched
  // to its column by handle.
  for (int j = 0; j < kMapColumns; j++) {
    gMap[470][j] = 10 + j;
    gTileImages[10 + j] = KitTestMakeImage(32, 32, 0xFF202020u + static_cast<std::uint32_t>(j));
  }
  struct Case {
    int playerX, column, x;
  } cases[] = {
      {80, 0, 67}, {80, 15, 547}, {174, 0, 33}, {266, 0, 0}, {440, 0, -63}, {440, 1, -31}, {0, 3, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player x " << c.playerX << ", column " << c.column);
    gPlayerX = c.playerX;
    gScrollRow = 480;
    gScrollPixel = 5;
    KitTestClearCalls();
    DrawScrollingMap();
    const std::vector<KitCall> draws = CallsOf(KitOp::DrawImage);
    // One draw per column of row 470. The cells holding 100 are not drawn at all.
    ASSERT_EQ(draws.size(), static_cast<size_t>(kMapColumns));
    // The x values follow column*32 - playerX/2.766 + 96 cut toward zero. For player 440 this
    // gives -159.07 + 96 = -63.07, which becomes -63, not -64. For player 266 it gives -0.17,
    // which becomes 0.
    const KitCall& d = draws[c.column];
    EXPECT_EQ(d.handle, gTileImages[10 + c.column]);
    EXPECT_EQ(d.x, c.x);
    // Screen row 9, plus the scroll phase 5, minus the 64-pixel offset: 229.
    EXPECT_EQ(d.y, 9 * 32 + 5 - 64);
  }
}

TEST_F(ScrollingMap, OnlyTiles0To99AreDrawn) {
  for (auto& row : gMap)
    for (int& t : row) t = 100;
  // -2147483647 - 1 is INT_MIN, written this way because 2147483648 does not fit an int.
  const int tiles[] = {100, -1, -2147483647 - 1, 99, 0, 82, 80};
  for (int j = 0; j < 7; j++) gMap[461][j] = tiles[j];
  for (int t : {0, 80, 82, 99}) gTileImages[t] = KitTestMakeImage(32, 32, 0xFF404040u + static_cast<std::uint32_t>(t));
  gScrollPixel = 0;
  DrawScrollingMap();
  const std::vector<KitCall> draws = CallsOf(KitOp::DrawImage);
  ASSERT_EQ(draws.size(), 4u);
  const int drawn[][2] = {{3, 99}, {4, 0}, {5, 82}, {6, 80}};  // column, tile
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(draws[k].handle, gTileImages[drawn[k][1]]);
    // At scroll row 480 and phase 0, row 461 is the top screen row at y -64. Column 3 lands at 96
    // - 62.9 + 96 = 129.1, drawn at 129.
    EXPECT_EQ(draws[k].x, static_cast<int>(drawn[k][0] * 32 - 174 / 2.766 + 96));
    EXPECT_EQ(draws[k].y, -64);
  }
}

TEST_F(ScrollingMap, TheScrollStepMovesOnePixelAndARowEvery32Frames) {
  gScrollPixel = 30;
  DrawScrollingMap();
  EXPECT_EQ(gScrollPixel, 31);
  EXPECT_EQ(gScrollRow, 480);
  // At phase 31 the next step wraps the phase to 0 and moves one row up the map, from 480 to 479.
  DrawScrollingMap();
  EXPECT_EQ(gScrollPixel, 0);
  EXPECT_EQ(gScrollRow, 479);
  // A stage's 9,200 steps: 287 rows and 16 pixels.
  gScrollRow = 480;
  gScrollPixel = 0;
  // 9200 = 287 * 32 + 16, so a stage ends 287 rows up at phase 16.
  Scroll(9200);
  EXPECT_EQ(gScrollRow, 480 - 287);
  EXPECT_EQ(gScrollPixel, 16);
}

TEST_F(ScrollingMap, TriggerTilesPlaceTheirTemplatesInTheTopRowAtPhaseZero) {
  struct Case {
    const char* name;
    int tile, row, phase, templateId;  // templateId 0: nothing placed
  } cases[] = {
      {"80 in row 461 at phase 0", 80, 461, 0, 10000},
      {"81 in row 461 at phase 0", 81, 461, 0, 10001},
      {"83 in row 461 at phase 0", 83, 461, 0, 10002},
      {"82 is an ordinary tile", 82, 461, 0, 0},
      {"80 in the top row at phase 16", 80, 461, 16, 0},
      {"80 in the top row at phase 31", 80, 461, 31, 0},
      {"80 one row below the top row", 80, 462, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    gScrollRow = 480;
    gPlayerX = 174;
    gScrollPixel = c.phase;
    // The templates sit in gStory[40] to gStory[42]. Each gets a different size so the placed
    // enemy shows which one was used.
    for (int id : {10000, 10001, 10002}) {
      gStory[id - 10000 + 40] = StoryRow{};
      gStory[id - 10000 + 40].time = id;
      gStory[id - 10000 + 40].kind = 100;
      gStory[id - 10000 + 40].hp = 3;
      gStory[id - 10000 + 40].size = id - 10000 + 20;  // tells the templates apart
      gStory[id - 10000 + 40].imageKind = 101;
    }
    // The top screen row is gScrollRow - 19, so at row 480 that is row 461. Row 462 lies one row
    // below it.
    gMap[c.row][9] = c.tile;
    DrawScrollingMap();
    if (c.templateId == 0) {
      EXPECT_EQ(gMapEnemies[0].state, 0);
      EXPECT_EQ(gSpawnCount, 0);
    } else {
      EXPECT_EQ(gMapEnemies[0].state, 1);
      EXPECT_EQ(gMapEnemies[0].size, c.templateId - 10000 + 20);
      EXPECT_EQ(gMapEnemies[0].col, 9);
      EXPECT_EQ(gMapEnemies[0].y, -64);
      EXPECT_EQ(gMapEnemies[1].state, 0);
      // The placement fills only the first enemy slot and counts one spawn.
      EXPECT_EQ(gSpawnCount, 1);
    }
  }
}

TEST_F(ScrollingMap, Row461PlacesOnlyInAStageThatBeginsAtPhaseZero) {
  gStory[0].time = 10000;
  gStory[0].kind = 100;
  gMap[461][2] = 80;
  // Once the phase leaves 0 and wraps, the scroll row has already dropped to 479. From any phase 1
  // to 31, row 461 is never the top row at phase 0, and a whole stage places nothing.
  for (int phase = 1; phase < 32; phase++) {
    gScrollRow = 480;
    gScrollPixel = phase;
    Scroll(9200);
    ASSERT_EQ(gSpawnCount, 0) << "phase " << phase;
  }
  gScrollRow = 480;
  gScrollPixel = 0;
  DrawScrollingMap();
  EXPECT_EQ(gSpawnCount, 1);
  // The rest of the stage does not reach row 461 at phase 0 again, so the count stays at 1.
  Scroll(9199);
  EXPECT_EQ(gSpawnCount, 1);
}

TEST_F(ScrollingMap, TilesAbove100EndTheProgramOnlyOnceDrawn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  std::string text;
  Row16 row300 = Seq(0);
  row300[6] = 101;
  Row16 row100 = Seq(0);
  row100[3] = 5000;
  // The other rows use Seq(r % 80), whose values top out at 94, so only rows 100 and 300 hold
  // out-of-range tiles.
  for (int r = 0; r < kMapRows; r++) text += Line(r == 300 ? row300 : r == 100 ? row100 : Seq(r % 80));
  dir.Write("MAP/test2.txt", text);
  {
    ScopedChdir cd(dir.path());
    // The file loads without ending the program even though it holds 101 and 5000. The inner scope
    // restores the directory at once.
    LoadMapFile("MAP/test2.txt");
  }
  gScrollPixel = 0;
  // Row 300 first comes into the top screen row at scroll row 319, phase 0.
  Scroll((480 - 319) * 32);
  ASSERT_EQ(gScrollRow, 319);
  ASSERT_EQ(gScrollPixel, 0);
  // The child ends in mid-run with the kit up; a leak check at its exit would replace the
  // status under test, and says nothing about the map.
  const char* lsan = std::getenv("LSAN_OPTIONS");
  const std::string lsanBefore = lsan ? lsan : "";
  const bool hadLsan = lsan != nullptr;
  // The threadsafe child inherits this variable, so its leak check is off and exit code 235 comes
  // from the map alone.
  setenv("LSAN_OPTIONS", (lsanBefore + ":detect_leaks=0").c_str(), 1);
  EXPECT_EXIT(DrawScrollingMap(), ::testing::ExitedWithCode(235),
              "MAP/test2.txt.*101.*row 300, column 6");
  if (hadLsan) {
    setenv("LSAN_OPTIONS", lsanBefore.c_str(), 1);
  } else {
    unsetenv("LSAN_OPTIONS");
  }

  // Row 100 lies beyond every row a stage draws.
  gMap[300][6] = 0;
  // From scroll row 480 a stage ends at 193, with top row 174, so row 100 is never drawn at either
  // phase and its 5000 never ends the program.
  for (int phase : {0, 17}) {
    gScrollRow = 480;
    gScrollPixel = phase;
    Scroll(9200);
  }
  SUCCEED();
}
