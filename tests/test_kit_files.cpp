// The byte reader and the message log.
#include <string>

#include "support.h"

using KitFiles = GameTest;

TEST_F(KitFiles, BytesThenMinusOneAtAndAfterTheEnd) {
  TempDir dir;
  const std::string bytes("\x00\xFF\x2C\n/\r", 6);
  dir.Write("DATA2/story.csv", bytes);
  dir.Write("DATA/empty.csv", "");
  ScopedChdir cd(dir.path());
  for (const char* path : {"DATA2/story.csv", "DATA2\\story.csv"}) {
    const int h = OpenReadFile(path, 0);
    ASSERT_NE(h, 0) << path;
    for (unsigned char expected : bytes) EXPECT_EQ(ReadFileByte(h), expected);
    for (int i = 0; i < 3; i++) EXPECT_EQ(ReadFileByte(h), -1);
    EXPECT_EQ(CloseReadFile(h), 0);
  }
  const int empty = OpenReadFile("DATA\\empty.csv", 0);
  ASSERT_NE(empty, 0);
  EXPECT_EQ(ReadFileByte(empty), -1);
  EXPECT_EQ(ReadFileByte(empty), -1);
  CloseReadFile(empty);
  EXPECT_EQ(OpenReadFile("DATA\\missing.csv", 0), 0);
}

TEST_F(KitFiles, SeveralOpenAtOnceAndStaleHandles) {
  TempDir dir;
  dir.Write("a", "A");
  dir.Write("b", "B");
  const int a = OpenReadFile((dir.path() + "/a").c_str(), 0);
  const int b = OpenReadFile((dir.path() + "/b").c_str(), 0);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(ReadFileByte(b), 'B');
  EXPECT_EQ(ReadFileByte(a), 'A');
  CloseReadFile(a);
  EXPECT_EQ(ReadFileByte(a), -1);
  EXPECT_EQ(ReadFileByte(0), -1);
  EXPECT_EQ(ReadFileByte(-1), -1);
  EXPECT_EQ(ReadFileByte(99999), -1);
  EXPECT_EQ(CloseReadFile(a), -1);
  CloseReadFile(b);
}

TEST_F(KitFiles, ScreenLogGoesToStderr) {
  testing::internal::CaptureStderr();
  PrintToScreenLog("read error\n");
  PrintToScreenLog("%s %d\n", "stage", 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "read error\nstage 3\n");
}
