// The kit in a real X window: a program on the kit runs under Xvfb and xdotool checks its
// window and drives real key and mouse events through X, also after resizing the window.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"
#include "xvfb_server.h"

namespace {

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// Shell pieces of the drivers. poll COMMAND...: up to $patience s for the command to succeed;
// after one time-out, no more waiting. window: finds the probe's window, as $wid.
constexpr const char* kDriverFunctions = R"sh(failed=0
poll() {
  [ $failed = 1 ] && return 1
  end=$((SECONDS + patience))
  while [ $SECONDS -lt $end ]; do "$@" && return 0; sleep 0.05; done
  echo "timed out: $*"; failed=1
}
# A search that meets a window as it closes fails: it is simply tried again.
window() { wid=$(xdotool search --onlyvisible --all --pid $pid --name '^Velkorand$' 2>/dev/null | head -n1); [ -n "$wid" ]; }
)sh";

// Escape ends the probe; the driver says how it ended.
constexpr const char* kEscapeAndWait = R"sh(xdotool key Escape
end=$((SECONDS + patience))
while [ $SECONDS -lt $end ]; do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill $pid 2>/dev/null && echo 'probe did not end'
wait $pid; echo "probe exit $?"
)sh";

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
  // make test installs both; a missing one must show, not pass unnoticed.
  ASSERT_TRUE(OnPath("Xvfb")) << "Xvfb is needed for the real-window test (Debian package xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is needed to drive the window (Debian package xdotool)";

  TempDir dir;
  XvfbServer server(dir.path() + "/xvfb.log");
  ASSERT_TRUE(server.Running()) << server.Report();
  const std::string out = dir.path() + "/probe.out", err = dir.path() + "/probe.err";
  // Every step waits until the probe has reported its effect (the cursor it reads now, or one
  // more event line), so a slow (sanitized, loaded) probe cannot read one step's event after the
  // next step's change. Arguments: the probe, its output file, its error file, the seconds of
  // patience for each step.
  // In sanitizer builds the probe skips the leak check: SDL's X11 backend loads D-Bus, which keeps
  // its connection data at exit, and unloads it again, so that the leak cannot even be told by
  // its library. The kit's own memory is leak-checked by the headless tests.
  std::ostringstream script;
  script << R"sh(set -u
out=$2
patience=$4
count() { grep -cxF "$1" "$out"; }
lastcursor() { grep '^cursor ' "$out" | tail -n1; }
)sh" << kDriverFunctions << R"sh(is() { [ "$($1)" = "$2" ]; }
more() { [ "$(count "$1")" -gt "$2" ]; }
# cursor X_Y COMMAND...: run the command, wait until the probe reads the cursor there
cursor() { want="cursor $1"; shift; "$@"; poll is lastcursor "$want"; }
# event LINE COMMAND...: run the command, wait for one more such line from the probe
event() { line=$1; n=$(count "$line"); shift; "$@"; poll more "$line" "$n"; }
has_started() { grep -q '^started' "$out"; }

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$1" >"$out" 2>"$3" &
pid=$!
wid=
poll has_started
poll window
if [ -z "$wid" ]; then echo 'no window'; kill $pid; exit 1; fi
echo "name=$(xdotool getwindowname $wid)"
xdotool getwindowgeometry $wid
cursor '123 45' xdotool mousemove --window $wid 123 45
event 'key Z at 123 45' xdotool key z
xdotool windowmove $wid 0 0  # room on the 1024 x 768 screen for the larger sizes
)sh";
  for (const Click& c : kClicks) {
    const std::string at = std::to_string(c.screenX) + " " + std::to_string(c.screenY);
    script << "xdotool windowsize $wid " << c.windowW << " " << c.windowH << "\n"
           << "cursor '" << at << "' xdotool mousemove --window $wid " << c.mouseX << " " << c.mouseY << "\n"
           << "event 'buttons 1 at " << at << "' xdotool click 1\n";
  }
  // The pointer outside the window: still read, and the window goes on (no stall).
  script << R"sh(xdotool windowsize $wid 800 512
xdotool windowmove $wid 200 200
cursor '-190 -180' xdotool mousemove 10 20
cursor '400 256' xdotool mousemove --window $wid 400 256
)sh" << kEscapeAndWait;
  dir.Write("drive.sh", script.str());

  const std::string command = server.ShellEnvironment() + "bash '" + dir.path() + "/drive.sh' '" + KIT_WINDOW_PROBE +
                              "' '" + out + "' '" + err + "' " + std::to_string(kRealWindowPatience.count()) + " >'" +
                              dir.path() + "/drive.out' 2>&1";
  std::system(command.c_str());
  const std::string drive = ReadWholeFile(dir.path() + "/drive.out"), probe = ReadWholeFile(out);
  SCOPED_TRACE("driver:\n" + drive + "probe:\n" + probe + "probe stderr:\n" + ReadWholeFile(err) + server.Report());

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

  // Every frame went to the screen first; only then did the kit wait for the next frame's slot.
  const std::vector<std::string> frames = LinesStartingWith(probe, "frames ");
  ASSERT_EQ(frames.size(), 1u);
  const std::string count = frames[0].substr(7);
  EXPECT_NE(count, "0");
  EXPECT_EQ(LinesStartingWith(probe, "shown before the wait"),
            std::vector<std::string>{"shown before the wait in " + count + " of " + count + " frames"});
}

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = kRate / 100;  // 10 ms
constexpr int kBlocks = 200;         // the sound lasts 2 s and loops

// A mono 16-bit WAV that counts in steps: block b of 10 ms holds the level 1000 + 100 b, so any
// stretch of the mixed output tells where in the sound it comes from.
std::string CountingWav() {
  std::vector<std::int16_t> samples;
  for (int b = 0; b < kBlocks; b++) samples.insert(samples.end(), kBlock, static_cast<std::int16_t>(1000 + 100 * b));
  return WavBytes(kRate, samples);
}

// The block a mixed level comes from; format conversion may take a level down by one.
int BlockOf(int level) { return (level - 950) / 100; }

}  // namespace

// The kit's program loops a counting sound in a real window, with SDL's disk driver writing the
// mixed output to a file in real time. While the window is in the background the output falls
// silent; once it is back the sound goes on from the very sample where it stopped.
TEST(KitWindow, SoundPausesInTheBackgroundAndGoesOnWhereItStopped) {
  ASSERT_TRUE(OnPath("Xvfb")) << "Xvfb is needed for the real-window test (Debian package xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is needed to drive the window (Debian package xdotool)";
  TempDir dir;
  dir.Write("count.wav", CountingWav());
  XvfbServer server(dir.path() + "/xvfb.log");
  ASSERT_TRUE(server.Running()) << server.Report();
  const std::string out = dir.path() + "/probe.out", err = dir.path() + "/probe.err",
                    audio = dir.path() + "/audio.raw";
  // Arguments: the probe, its output file, its error file, the audio file, the sound, the seconds
  // of patience for each step. "quiet" and "sounding" look at the last 0.3 s of output.
  const std::string script = R"sh(set -u
out=$2; audio=$4; patience=$6
)sh" + std::string(kDriverFunctions) + R"sh(tail_bytes=$((44100 * 4 * 3 / 10))
sounding() { [ -s "$audio" ] && tail -c $tail_bytes "$audio" | od -An -v -tx1 | grep -q '[1-9a-f]'; }
quiet() { [ "$(stat -c %s "$audio")" -gt $tail_bytes ] && ! sounding; }
has_started() { grep -q '^sound looping' "$out"; }

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$1" "$5" >"$out" 2>"$3" &
pid=$!
wid=
poll has_started
poll window
if [ -z "$wid" ]; then echo 'no window'; kill $pid; exit 1; fi
root=$(xdotool search --maxdepth 0 --name '' | head -n1)
xdotool windowfocus --sync $wid
poll sounding && echo 'sounding'
xdotool windowfocus $root
poll quiet && echo 'quiet in the background'
xdotool windowfocus --sync $wid
poll sounding && echo 'sounding again'
)sh" + std::string(kEscapeAndWait);
  dir.Write("drive.sh", script);
  const std::string command = server.ShellEnvironment() + "bash '" + dir.path() + "/drive.sh' '" + KIT_WINDOW_PROBE +
                              "' '" + out + "' '" + err + "' '" + audio + "' '" + dir.path() + "/count.wav' " +
                              std::to_string(kRealWindowPatience.count()) + " >'" + dir.path() + "/drive.out' 2>&1";
  std::system(command.c_str());
  const std::string drive = ReadWholeFile(dir.path() + "/drive.out");
  SCOPED_TRACE("driver:\n" + drive + "probe:\n" + ReadWholeFile(out) + "probe stderr:\n" + ReadWholeFile(err) +
               server.Report());
  ASSERT_NE(drive.find("sounding again\n"), std::string::npos);
  EXPECT_NE(drive.find("probe exit 0"), std::string::npos);

  // The left channel of the output: the sound, then the quiet while the window was in the
  // background, then the sound again.
  const std::string raw = ReadWholeFile(audio);
  std::vector<int> left;
  for (size_t i = 0; i + 4 <= raw.size(); i += 4)
    left.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8)));
  size_t first = 0;
  while (first < left.size() && left[first] == 0) first++;  // before the sound started
  size_t quietFrom = first;
  while (quietFrom < left.size() && left[quietFrom] != 0) quietFrom++;
  size_t quietTo = quietFrom;
  while (quietTo < left.size() && left[quietTo] == 0) quietTo++;
  ASSERT_LT(quietTo, left.size()) << "no sound after the quiet";
  EXPECT_GE(quietTo - quietFrom, static_cast<size_t>(kRate / 5)) << "samples of quiet";

  // Where the sound stopped and where it went on: the same block, the samples of it before and
  // after the quiet adding up to one block; or the next block, from its start.
  const int stopped = left[quietFrom - 1], resumed = left[quietTo];
  size_t before = 0, after = 0;
  while (before < quietFrom - first && left[quietFrom - 1 - before] == stopped) before++;
  while (quietTo + after < left.size() && left[quietTo + after] == resumed) after++;
  SCOPED_TRACE("stopped at level " + std::to_string(stopped) + " after " + std::to_string(before) +
               " samples of it; went on at level " + std::to_string(resumed) + " for " + std::to_string(after));
  if (BlockOf(resumed) == BlockOf(stopped)) {
    EXPECT_EQ(before + after, static_cast<size_t>(kBlock));
  } else {
    EXPECT_EQ(BlockOf(resumed), (BlockOf(stopped) + 1) % kBlocks);
    EXPECT_EQ(before, static_cast<size_t>(kBlock));
  }
}
