// The kit in a real X window: a program on the kit runs under Xvfb and xdotool checks its
// window and drives real key and mouse events through X, also after resizing the window.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// A click at a point of the resized window and where the kit must place it on the 800 x 512 screen.
struct Click {
  int windowW, windowH, mouseX, mouseY, screenX, screenY;
};

const Click kClicks[] = {
    {800, 512, 123, 45, 123, 45},
    {1000, 640, 500, 320, 400, 256},  // scaled by 1.25
    {1000, 640, 999, 639, 799, 511},
    {1000, 512, 100, 0, 0, 0},        // 100-pixel bars left and right
    {1000, 512, 899, 511, 799, 511},
    {1000, 512, 50, 256, -50, 256},   // in a bar: outside the screen
    {800, 700, 400, 94, 400, 0},      // 94-pixel bars above and below
};

}  // namespace

TEST(KitWindow, RealWindowUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no real-window test";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is needed to drive the window (Debian package xdotool)";

  TempDir dir;
  const std::string out = dir.path() + "/probe.out", err = dir.path() + "/probe.err";
  // In sanitizer builds: SDL's X11 backend leaves D-Bus's connection data behind at exit, which
  // is not the kit's to free.
  dir.Write("lsan.supp", "leak:libdbus-1.so\nleak:libubsan.so\n");
  std::ostringstream script;
  script << "set -u\n"
         << "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='" << dir.path() << "/lsan.supp' '"
         << KIT_WINDOW_PROBE << "' >'" << out << "' 2>'" << err << "' &\n"
         << "pid=$!\n"
         << "wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velkorand$' | head -n1)\n"
         << "if [ -z \"$wid\" ]; then echo 'no window'; kill $pid; exit 1; fi\n"
         << "sleep 0.5\n"
         << "echo \"name=$(xdotool getwindowname $wid)\"\n"
         << "xdotool getwindowgeometry $wid\n"
         << "xdotool mousemove --window $wid 123 45; sleep 0.3; xdotool key z; sleep 0.3\n"
         << "xdotool windowmove $wid 0 0\n";  // room on the 1024 x 768 screen for the larger sizes
  for (const Click& c : kClicks)
    script << "xdotool windowsize $wid " << c.windowW << " " << c.windowH << "; sleep 0.5\n"
           << "xdotool mousemove --window $wid " << c.mouseX << " " << c.mouseY << "; sleep 0.3\n"
           << "xdotool click 1; sleep 0.3\n";
  // The pointer outside the window: still read, and the window goes on (no stall).
  script << "xdotool windowsize $wid 800 512; xdotool windowmove $wid 200 200; sleep 0.5\n"
         << "xdotool mousemove 10 20; sleep 0.5\n"
         << "xdotool mousemove --window $wid 400 256; sleep 0.3; xdotool key Escape\n"
         << "for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
         << "kill $pid 2>/dev/null && echo 'probe did not end'\n"
         << "wait $pid; echo \"probe exit $?\"\n";
  dir.Write("drive.sh", script.str());

  const std::string command = "xvfb-run -a -s '-screen 0 1024x768x24' bash '" + dir.path() + "/drive.sh' >'" +
                              dir.path() + "/drive.out' 2>&1";
  std::system(command.c_str());
  const std::string drive = Slurp(dir.path() + "/drive.out"), probe = Slurp(out);
  SCOPED_TRACE("driver:\n" + drive + "probe:\n" + probe + "probe stderr:\n" + Slurp(err));

  EXPECT_NE(drive.find("name=Velkorand\n"), std::string::npos);
  EXPECT_NE(drive.find("Geometry: 800x512"), std::string::npos);
  EXPECT_NE(drive.find("probe exit 0"), std::string::npos);
  EXPECT_EQ(LinesStartingWith(probe, "started").size(), 1u);
  EXPECT_NE(probe.find("started x11"), std::string::npos);

  // A key tap shorter than a frame still counts, once.
  EXPECT_EQ(LinesStartingWith(probe, "key Z"), std::vector<std::string>{"key Z at 123 45"});
  EXPECT_EQ(LinesStartingWith(probe, "pad A").size(), 1u);
  std::vector<std::string> clicks;
  for (const Click& c : kClicks)
    clicks.push_back("buttons 1 at " + std::to_string(c.screenX) + " " + std::to_string(c.screenY));
  EXPECT_EQ(LinesStartingWith(probe, "buttons"), clicks);
  EXPECT_NE(probe.find("cursor -190 -180\n"), std::string::npos);
  EXPECT_NE(probe.find("escape\n"), std::string::npos);
}
