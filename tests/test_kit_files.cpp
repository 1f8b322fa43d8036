// The byte reader and the message log.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "support.h"

using KitFiles = GameTest;

// Both spellings of the path must reach the same file, so a '\' is taken as a folder separator;
// after the six bytes, every further read gives -1 rather than wrapping or failing differently.
TEST_F(KitFiles, BytesThenMinusOneAtAndAfterTheEnd) {
  TempDir dir;
  // The explicit length of 6 keeps the leading zero byte, which a plain literal would end the
  // string at.
  const std::string bytes("\x00\xFF\x2C\n/\r", 6);
  dir.Write("DATA2/story.csv", bytes);
  dir.Write("DATA/empty.csv", "");
  ScopedChdir cd(dir.path());
  for (const char* path : {"DATA2/story.csv", "DATA2\\story.csv"}) {
    const int h = OpenReadFile(path, 0);
    ASSERT_NE(h, 0) << path;
    // Comparing through unsigned char expects 0xFF back as 255, so a real byte is never mistaken
    // for the -1 end marker.
    for (unsigned char expected : bytes) EXPECT_EQ(ReadFileByte(h), expected);
    for (int i = 0; i < 3; i++) EXPECT_EQ(ReadFileByte(h), -1);
    EXPECT_EQ(CloseReadFile(h), 0);
  }
  // An empty file still opens with a nonzero handle; only a missing file gives 0.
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
  // Reading b before a shows that each handle keeps its own position.
  EXPECT_EQ(ReadFileByte(b), 'B');
  EXPECT_EQ(ReadFileByte(a), 'A');
  CloseReadFile(a);
  // A closed handle, 0, negative and never-issued numbers all read as -1, and a second close
  // returns -1.
  EXPECT_EQ(ReadFileByte(a), -1);
  EXPECT_EQ(ReadFileByte(0), -1);
  EXPECT_EQ(ReadFileByte(-1), -1);
  EXPECT_EQ(ReadFileByte(99999), -1);
  EXPECT_EQ(CloseReadFile(a), -1);
  CloseReadFile(b);
}

// Anything but a regular file is a file that cannot be opened, and opening one never waits: a
// FIFO without a writer would block a plain open for ever, a folder would read as an empty
// file and a device as an endless one.
TEST_F(KitFiles, OnlyRegularFilesOpen) {
  TempDir dir;
  dir.Write("DATA/story.csv", "x");
  // Writing a file inside DATA2/story.csv makes that path a folder.
  dir.Write("DATA2/story.csv/inside", "a folder where the file should be");
  ASSERT_EQ(mkfifo((dir.path() + "/DATA/fifo.csv").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir.path() + "/DATA/zero.csv").c_str()), 0);
  // link.csv points at story.csv, so a symlink to a regular file opens and reads 'x', while
  // zero.csv's link to a device is refused.
  ASSERT_EQ(symlink("story.csv", (dir.path() + "/DATA/link.csv").c_str()), 0);
  ScopedChdir cd(dir.path());
  // Counting the entries of /proc/self/fd before and after shows whether a refused path left a
  // descriptor open.
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  const long before = openDescriptors();

  const struct {
    const char* path;
    const char* why;  // nullptr: opens
  } cases[] = {
      {"DATA\\story.csv", nullptr},
      {"DATA/link.csv", nullptr},
      {"DATA2/story.csv", "a folder, not a file"},
      {"DATA2\\", "a folder, not a file"},
      {"DATA/fifo.csv", "a FIFO, not a file"},
      {"DATA\\zero.csv", "a device, not a file"},
      {"DATA/missing.csv", "no such file"},
      {"DATA/story.csv/x", "a part of its path is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int h = OpenReadFile(c.path, 0);
    if (c.why) {
      EXPECT_EQ(h, 0);
      EXPECT_STREQ(LastFileError(), c.why);
    } else {
      ASSERT_NE(h, 0);
      EXPECT_EQ(ReadFileByte(h), 'x');
      EXPECT_EQ(ReadFileByte(h), -1);
      CloseReadFile(h);
    }
    // The fopen-like form takes the path as it stands: no '\' mapping.
    std::string plain(c.path);
    std::replace(plain.begin(), plain.end(), '\\', '/');
    std::FILE* f = OpenRegularFile(plain.c_str(), "r");
    // The fopen-like form must refuse exactly the cases OpenReadFile refuses, and leave the same
    // reason in LastFileError.
    EXPECT_EQ(f == nullptr, c.why != nullptr);
    if (f) {
      EXPECT_EQ(std::fgetc(f), 'x');
      std::fclose(f);
    } else {
      EXPECT_STREQ(LastFileError(), c.why);
    }
  }
  EXPECT_EQ(openDescriptors(), before) << "a refused file stayed open";
}

TEST_F(KitFiles, ScreenLogGoesToStderr) {
  testing::internal::CaptureStderr();
  // PrintToScreenLog takes printf-style arguments, and both lines reach stderr in order with
  // nothing added.
  PrintToScreenLog("read error\n");
  PrintToScreenLog("%s %d\n", "stage", 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "read error\nstage 3\n");
}
