// The story reader: number conversion and the byte rules of the timetable file.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support.h"

namespace {

// The stored columns of a row, in file order: time hp kind x y vx vy imageKind size lifetime
// angle param1.
std::string Stored(const StoryRow& r) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d %d %d %g %g %g %g %d %d %d %g %g", r.time, r.hp, r.kind, r.x, r.y,
                r.vx, r.vy, r.imageKind, r.size, r.lifetime, r.angle, r.param1);
  return buf;
}

const std::string kHeader = "time,hp,kind,x,y,vx,vy,-,image,size,life,angle,p1,p2,p3\n"
                            "\x83\x5e\x83\x43\x83\x80 (Shift-JIS notes are fine here)\n";
const std::string kRowA = "100,3,7,12.5,40,1,2,99,1,32,500,90,4,0,0";
const std::string kStoredA = "100 3 7 12.5 40 1 2 1 32 500 90 4";
const std::string kRowB = "200,5,8,64,-16,-2,3,99,2,48,600,180,6,0,0";
const std::string kStoredB = "200 5 8 64 -16 -2 3 2 48 600 180 6";

class StoryFile : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_.Write("DATA/load.png", PngBytes(4, 4, 0xFF2040A0u));
    dir_.Write("DATA/clearTOP.png", PngBytes(4, 4, 0xFFA04020u));
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
  }
  void TearDown() override {
    chdir_.reset();
    GameTest::TearDown();
  }
  // Writes the file and reads it; returns the number of loading frames shown.
  int Load(const std::string& bytes) {
    dir_.Write("DATA2/story.csv", bytes);
    const int before = KitTestPresentedFrames();
    LoadStoryFile("DATA2/story.csv");
    return KitTestPresentedFrames() - before;
  }
  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
};

}  // namespace

TEST(StoryNumbers, ParseIntegerReadsLikeAtol) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"42", 42},          {"-3", -3},        {"+7", 7},          {" \t\n\v\f\r9", 9},
      {"12.75", 12},       {"1.5", 1},        {"42\r", 42},       {"7\xff", 7},
      {"", 0},             {"abc", 0},        {"- 5", 0},         {"0x1F", 0},
      {"--4", 0},          {"12abc34", 12},   {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX}, {"-2147483649", INT_MIN},
      {"1234567890123456789012345678901234567890123456789012345678901234", INT_MAX},
      {"-99999999999999999999999", INT_MIN}, {"000000000000000000000000000000012", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(StoryNumbers, ParseDecimalReadsLikeAtof) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12.75", 12.75},     {"-3", -3.0},      {"+4.25abc", 4.25}, {" \t\r\n1.5", 1.5},
      {"12.75\r", 12.75},   {".5", 0.5},       {"5.", 5.0},        {"-.25", -0.25},
      {"1e3", 1000.0},      {"2.5E-1", 0.25},  {"1e", 1.0},        {"1e+", 1.0},
      {"3e-x", 3.0},        {"1,5", 1.0},      {"0.1", 0.1},       {"123456789012345678901234567890", 1.2345678901234568e29},
      {"", 0.0},            {"abc", 0.0},      {".", 0.0},         {"-.e5", 0.0},
      {"inf", 0.0},         {"0x10", 0.0},     {"1e-400", 0.0},    {"0.000e999999999999", 0.0},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"1e400", HUGE_VAL},  {"-1e400", -HUGE_VAL}, {"0.00001e400", HUGE_VAL},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(StoryFile, ByteRules) {
  const std::string digits70 = "1234567890123456789012345678901234567890123456789012345678901234567890";
  const struct {
    const char* name;
    std::string body;
    std::vector<std::string> rows;  // expected from row 0
    int frames;
  } cases[] = {
      {"one row to a line", kRowA + "\n" + kRowB + "\n", {kStoredA, kStoredB}, 2},
      // The last row's fifteenth field has no terminator and is dropped, with its loading frame.
      {"missing final line feed", kRowA + "\n" + kRowB, {kStoredA, kStoredB, Stored(StoryRow{})}, 1},
      // An empty line is one field of value 0: everything after it moves one column on.
      {"empty line", "\n" + kRowA + "\n", {"0 100 3 7 12.5 40 1 99 1 32 500 90", Stored(StoryRow{})}, 1},
      {"comma after the fifteenth field", kRowA + ",\n" + kRowB + "\n",
       {kStoredA, "0 200 5 8 64 -16 -2 99 2 48 600 180"}, 2},
      {"comment lines between rows and between fields",
       "// wave one\n" + kRowA + "\n/ note\n200,5,8,64\n// inside a row\n-16,-2,3,99,2,48,600,180,6,0,0\n",
       {kStoredA, kStoredB}, 2},
      // A slash behind data discards that field; it is read again from the next line.
      {"comment after data", "100,3,7,999/ was 12.5\n12.5,40,1,2,99,1,32,500,90,4,0,0\n", {kStoredA}, 1},
      // The fifteenth field is discarded and refilled from the next line: later rows shift.
      {"comment after the fifteenth field", kRowA + "/ end\n" + kRowB + "\n" + kRowA + "\n",
       {kStoredA, "5 8 64 -16 -2 3 99 48 600 180 6 0"}, 2},
      {"CRLF line ends", "100\r\n3\r\n7\r\n12.5\r\n40\r\n1\r\n2\r\n99\r\n1\r\n32\r\n500\r\n90\r\n4\r\n0\r\n0\r\n" +
                             kRowB + "\r\n",
       {kStoredA, kStoredB}, 2},
      {"decimals in a decimal and a whole-number column", "1,1,1,12.75,-3,12.75,-3,0,1,1,1,1.5,-2.5,0,0\n",
       {"1 1 1 12.75 -3 12 -3 1 1 1 1 -2"}, 1},
      {"0xFF is field text", "7\xff,\xff,3,\xff" "1,5\xff,0,0,\xff,1,1,1,1,1,\xff\xff,\xff\n" + kRowB + "\n",
       {"7 0 3 0 5 0 0 1 1 1 1 1", kStoredB}, 2},
      // 70 digits without a comma: the first 64 bytes end a field, the last 6 make the next.
      {"70-digit field", digits70 + ",3,7,12.5,40,1,2,99,1,32,500,90,4,0\n",
       {"2147483647 567890 3 7 12.5 40 1 99 1 32 500 90"}, 1},
      // A full field ends at its 64th byte, so the comma behind it ends an empty field.
      {"64-byte field then its comma", digits70.substr(0, 64) + ",5," + kRowA.substr(4) + "\n",
       {"2147483647 0 5 3 7 12 40 2 99 1 32 500"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    EXPECT_EQ(Load(kHeader + c.body), c.frames);
    for (size_t i = 0; i < c.rows.size(); i++) EXPECT_EQ(Stored(gStory[i]), c.rows[i]) << "row " << i;
  }
}

TEST_F(StoryFile, EndsQuietlyWhereverTheFileEnds) {
  const std::string zero = Stored(StoryRow{});
  const struct {
    std::string bytes;
    std::string row0;
  } cuts[] = {
      {"", zero},
      {"only one header line\n", zero},
      {"header\nno line feed yet", zero},
      {kHeader + "1,2,3/ a comment that the file ends", "1 2 0 0 0 0 0 0 0 0 0 0"},
      {kHeader + "100,3", "100 0 0 0 0 0 0 0 0 0 0 0"},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.bytes);
    ResetGameState();
    EXPECT_EQ(Load(c.bytes), 0);
    EXPECT_EQ(Stored(gStory[0]), c.row0);
  }
  // The header is skipped whatever it holds, commas and slashes included.
  ResetGameState();
  EXPECT_EQ(Load("a,b,c/d\n/,,,\n" + kRowA + "\n"), 1);
  EXPECT_EQ(Stored(gStory[0]), kStoredA);
}

TEST_F(StoryFile, ShorterFileLeavesLaterRowsInForce) {
  Load(kHeader + kRowA + "\n" + kRowA + "\n" + kRowA + "\n");
  // Row 1 ends after three fields: those are replaced, the rest stays.
  Load(kHeader + kRowB + "\n9,9,9,");
  EXPECT_EQ(Stored(gStory[0]), kStoredB);
  EXPECT_EQ(Stored(gStory[1]), "9 9 9 12.5 40 1 2 1 32 500 90 4");
  EXPECT_EQ(Stored(gStory[2]), kStoredA);
}

TEST_F(StoryFile, NeverStoresBeyondTheTable) {
  std::string bytes = kHeader;
  for (int i = 0; i < kStoryRows + 2; i++) bytes += std::to_string(i + 1) + ",1,1,0,0,0,0,0,1,1,1,0,0,0,0\n";
  EXPECT_EQ(Load(bytes), kStoryRows);
  EXPECT_EQ(gStory[0].time, 1);
  EXPECT_EQ(gStory[kStoryRows - 1].time, kStoryRows);
}

TEST_F(StoryFile, LoadingPictureAfterEveryRow) {
  for (int stage : {6, 7, 8}) {
    SCOPED_TRACE(stage);
    gStageNumber = stage;
    KitTestClearCalls();
    ASSERT_EQ(Load(kHeader + kRowA + "\n" + kRowB + "\n"), 2);
    ASSERT_GT(gLoadingImage, 0);
    ASSERT_GT(gLoadingImageAlt, 0);
    const int shown = stage == 7 ? gLoadingImageAlt : gLoadingImage;
    // Each row: clear, the picture at (0, 0), present.
    std::vector<KitOp> screen;
    for (const KitCall& call : KitTestCalls()) {
      if (call.op == KitOp::Clear || call.op == KitOp::Present) screen.push_back(call.op);
      if (call.op == KitOp::DrawImage) {
        screen.push_back(call.op);
        EXPECT_EQ(call.handle, shown);
        EXPECT_EQ(call.x, 0);
        EXPECT_EQ(call.y, 0);
      }
    }
    const std::vector<KitOp> twoRows = {KitOp::Clear, KitOp::DrawImage, KitOp::Present,
                                        KitOp::Clear, KitOp::DrawImage, KitOp::Present};
    EXPECT_EQ(screen, twoRows);
    EXPECT_EQ(KitTestPixel(2, 2), stage == 7 ? 0xA04020u : 0x2040A0u);
  }
}

TEST_F(StoryFile, LoadingPicturesDoNotPileUp) {
  Load(kHeader + kRowA + "\n");
  const int live = KitTestLiveHandles();
  const int first = gLoadingImage;
  for (int i = 0; i < 5; i++) Load(kHeader + kRowA + "\n");
  EXPECT_EQ(KitTestLiveHandles(), live);
  bool released = false;
  for (const KitCall& call : CallsOf(KitOp::ReleaseImage)) released |= call.handle == first;
  EXPECT_TRUE(released);
}

TEST_F(StoryFile, MissingFileEndsTheProcess) {
  EXPECT_EXIT(LoadStoryFile("DATA2/none.csv"), ::testing::ExitedWithCode(255), "read error");
}

// What is not a file cannot be opened either: a folder used to read as an empty timetable, a
// FIFO to wait for ever, a link to /dev/zero to read without end. The line keeps "read error"
// and names the file as the game spelled it, and why.
TEST_F(StoryFile, WhatIsNotAFileEndsTheProcessWithALineNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  dir_.Write("DATA2/story.csv/inside", "a folder where the timetable should be");
  ASSERT_EQ(mkfifo((dir_.path() + "/DATA/fifo.csv").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir_.path() + "/DATA/story.csv").c_str()), 0);
  EXPECT_EXIT(LoadStoryFile("DATA2/story.csv"), ::testing::ExitedWithCode(255),
              "velkorand: read error: cannot open the story file DATA2/story.csv \\(a folder, not a file\\)");
  EXPECT_EXIT(LoadStoryFile("DATA/fifo.csv"), ::testing::ExitedWithCode(255),
              "read error: cannot open the story file DATA/fifo.csv \\(a FIFO, not a file\\)");
  EXPECT_EXIT(LoadStoryFile("DATA/story.csv"), ::testing::ExitedWithCode(255),
              "read error: cannot open the story file DATA/story.csv \\(a device, not a file\\)");
  EXPECT_EXIT(LoadStoryFile("DATA2/none.csv"), ::testing::ExitedWithCode(255),
              "read error: cannot open the story file DATA2/none.csv \\(no such file\\)");
}
