// Program entry: kit set-up, the main sequence of screens, shut-down, and the title screen.
#include "game.h"
#include "kit.h"

namespace {

enum class Screen { Title, Stage1, Stage2, Stage3, ShutDown };

struct Transition {
  Screen from;
  int outcome;
  Screen next;
};

// The outcome alone chooses the next screen. A cleared third stage goes straight on to the
// first, without the title: score, life and stage number carry on.
constexpr Transition kSequence[] = {
    {Screen::Title, kOutcomeStart, Screen::Stage1},     {Screen::Title, kOutcomeQuit, Screen::ShutDown},
    {Screen::Stage1, kOutcomeCleared, Screen::Stage2},  {Screen::Stage2, kOutcomeCleared, Screen::Stage3},
    {Screen::Stage3, kOutcomeCleared, Screen::Stage1},  {Screen::Stage1, kOutcomeGameOver, Screen::Title},
    {Screen::Stage2, kOutcomeGameOver, Screen::Title},  {Screen::Stage3, kOutcomeGameOver, Screen::Title},
    {Screen::Stage1, kOutcomeQuit, Screen::ShutDown},   {Screen::Stage2, kOutcomeQuit, Screen::ShutDown},
    {Screen::Stage3, kOutcomeQuit, Screen::ShutDown},
};

int RunScreen(Screen screen) {
  switch (screen) {
    case Screen::Title: return RunTitleScreen();
    case Screen::Stage1: return RunStage1();
    case Screen::Stage2: return RunStage2();
    case Screen::Stage3: return RunStage3();
    case Screen::ShutDown: break;
  }
  return kOutcomeQuit;
}

// An outcome the table does not know ends the program rather than looping on.
Screen NextScreen(Screen from, int outcome) {
  for (const Transition& t : kSequence)
    if (t.from == from && t.outcome == outcome) return t.next;
  return Screen::ShutDown;
}

constexpr int kTitlePromptFrame = 100;

}  // namespace

int WinMain() {
  EnableLogFile(0);
  SetWindowTitle("Velkorand");
  ChangeWindowMode(1);
  SetScreenMode(kScreenWidth, kScreenHeight, 16, 60);
  if (StartLibrary() != 0) return -1;
  gHiScore = 0;
  SelectDrawTarget(kBackBuffer);
  ClearTarget();

  for (Screen screen = Screen::Title; screen != Screen::ShutDown;)
    screen = NextScreen(screen, RunScreen(screen));

  EndLibrary();
  return 0;
}

int RunTitleScreen() {
  gScore = 0;
  gLife = 20;
  gStageNumber = 0;

  // The picture belongs to this run alone; it is let go whichever way the run ends.
  const int picture = LoadImageFile("DATA\\taitle.png", 0);
  const KitColor white = PackColor(255, 255, 255);
  int frame = 0;
  int previousPad = 0;  // the first poll compares with nothing held
  int outcome;
  for (;;) {
    if (PumpMessages() != 0 || IsKeyDown(kKeyEscape) == 1) {
      outcome = kOutcomeQuit;
      break;
    }
    ClearTarget();
    DrawImage(0, 0, picture, 1);
    DrawTextAt(340, 434, "Ver 1.00", white, 0);
    DrawFormattedTextAt(32, 32, white, "HI_Score\u3000%d ", gHiScore);
    if (++frame >= kTitlePromptFrame) {
      frame = kTitlePromptFrame;
      DrawTextAt(300, 320, "Zキーを押してください", white, 0);
      const int pad = GetPadState(kPadOneWithKeyboard);
      // A press, not a hold: the game starts without presenting this frame.
      if ((pad & kPadButtonA) != 0 && (previousPad & kPadButtonA) == 0) {
        outcome = kOutcomeStart;
        break;
      }
      previousPad = pad;
    }
    PresentFrame();
  }
  ReleaseImage(picture);
  return outcome;
}
