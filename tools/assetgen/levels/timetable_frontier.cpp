// Stages 1 and 2 share this timetable, so it has to teach: the first minute is a handful of slow
// targets, one thing at a time; the middle brings the flight patterns back in pairs and crosses;
// the last third stacks them before the carrier comes down. Slow fliers are the ones that live long
// enough to charge a shot (a charging enemy flickers), fast ones are score.
#include "timetables.h"

#include "waves.h"

namespace levels {

// The subtitle names the fifteen columns in the order Timetable::Add writes them, with "-" for the
// three it writes as zero.
Timetable FrontierTimetable() {
  Timetable table("Velkorand enemy timetable: stages 1 and 2 (the frontier)",
                  "time,hp,kind,x,y,vx,vy,-,image,size,lifetime,angle,param,-,-");
  Waves w(table);

  w.Note("Ground targets placed by the map: turret (tile 80), missile site (81), fortress (83).");
  w.Templates(2, 3, 10);

  // --- Opening: single file, nothing that stays long enough to shoot back.
  w.Wave(120, "Three scouts drop down the middle, one after another.");
  // Spacing of 40 frames puts the three scouts at 120, 160 and 200, all at x 256, the same centre
  // the supply pod and the carrier use.
  for (int i = 0; i < 3; ++i) w.Drop(120 + i * 40, 256, 2);

  w.Wave(300, "Supply pod: it sinks slowly down the middle; three hits give rapid fire.");
  w.PowerItem(300, 256, -16, 3);

  w.Wave(360, "Raiders slant in from the upper left.");
  // i * 24 spaces the four raiders at 360, 384, 408 and 432; the wave at 620 mirrors them by
  // swapping 2 for 12, -30 for 490 and 2 for -2.
  for (int i = 0; i < 4; ++i) w.Line(360 + i * 24, 2, -30, 40, 2, 1);
  w.Wave(620, "... and from the upper right.");
  for (int i = 0; i < 4; ++i) w.Line(620 + i * 24, 12, 490, 70, -2, 1);

  w.Wave(780, "Three loopers from the right.");
  for (int i = 0; i < 3; ++i) w.Loop(780 + i * 18, false, 160);

  w.Wave(900, "Hook fighters dive on the right and swing away to the left.");
  for (int i = 0; i < 3; ++i) w.Hook(900 + i * 20, 9, 380);
  w.Wave(1080, "The same on the left, swinging right.");
  for (int i = 0; i < 3; ++i) w.Hook(1080 + i * 20, 10, 140);

  w.Wave(1160, "Fast raiders skim across the top, right to left.");
  for (int i = 0; i < 4; ++i) w.Line(1160 + i * 20, 12, 490, 80, -3, 0);

  w.Wave(1300, "Two slow gunships: the first enemies that live long enough to charge.");
  // The two gunships start 40 frames apart, at x 150 and then 360.
  w.Drop(1300, 150, 1, 2);
  w.Drop(1340, 360, 1, 2);

  w.Wave(1500, "A string of fighters curving in from the upper left.");
  for (int i = 0; i < 4; ++i) w.Curve(1500 + i * 16, 7, 80, -40, 60);
  w.Wave(1700, "Its mirror from the upper right.");
  for (int i = 0; i < 4; ++i) w.Curve(1700 + i * 16, 8, 430, -40, 120);

  w.Wave(1850, "Hook fighters from both sides.");
  // The same two calls as the one-sided waves at 900 and 1080, now paired in one frame and
  // repeated 30 frames later.
  w.Hook(1850, 9, 380);
  w.Hook(1850, 10, 140);
  w.Hook(1880, 9, 380);
  w.Hook(1880, 10, 140);

  w.Wave(1950, "A sweeper combs the field from side to side as it sinks.");
  w.Sweep(1950, 370, false, 1);

  w.Wave(2100, "Risers climb up from behind the player.");
  w.Rise(2100, 120, 2);
  w.Rise(2100, 392, 2);
  w.Rise(2160, 256, 2);

  // --- Middle: patterns in pairs and crosses, the first homing fighters.
  w.Wave(2300, "Two zigzag fighters work their way down from the left.");
  w.Zigzag(2300, true, 50, 2);
  w.Zigzag(2350, true, 50, 2);

  w.Wave(2550, "A line of five scouts.");
  // x = 100 + i * 78 gives 100, 178, 256, 334 and 412: five scouts in one frame, spread evenly
  // either side of 256.
  for (int i = 0; i < 5; ++i) w.Drop(2550, 100 + i * 78, 2);

  w.Wave(2440, "Curving fighters from the upper left.");
  for (int i = 0; i < 4; ++i) w.Curve(2440 + i * 16, 7, 80, -40, 60);

  w.Wave(2700, "Loopers cross from the left, turn back round a tight loop and leave right.");
  for (int i = 0; i < 4; ++i) w.Loop(2700 + i * 18, true, 140);
  w.Wave(2900, "Loopers from the right loop up on the far side.");
  for (int i = 0; i < 4; ++i) w.Loop(2900 + i * 18, false, 240);

  w.Wave(3100, "Hook pincer: both sides at once.");
  for (int i = 0; i < 3; ++i) {
    // 400 and 112 lie 144 either side of 256, so each pass of the pincer is symmetric about the
    // centre.
    w.Hook(3100 + i * 20, 9, 400);
    w.Hook(3100 + i * 20, 10, 112);
  }

  w.Wave(3250, "Fast raiders skim across, left to right.");
  for (int i = 0; i < 4; ++i) w.Line(3250 + i * 20, 2, -30, 120, 3, 0);

  w.Wave(3350, "Mines sink and wander sideways.");
  w.Mine(3350, 140, 1);
  w.Mine(3410, 256, 1);
  w.Mine(3470, 372, 1);

  w.Wave(3600, "Drifters cross the field slowly, high and low.");
  w.Drift(3600, 90, 1);
  w.Drift(3660, 200, -1);

  w.Wave(3800, "Raiders cross in an X.");
  for (int i = 0; i < 3; ++i) {
    w.Line(3800 + i * 20, 2, -30, 40, 2, 2);
    w.Line(3800 + i * 20, 12, 490, 40, -2, 2);
  }

  w.Wave(4000, "Two hunters come for the player: they are easy to hit once they arrive.");
  w.Hunt(4000, 100, -30, 420);
  w.Hunt(4000, 412, -30, 420);

  w.Wave(4200, "Curving pairs.");
  for (int i = 0; i < 3; ++i) {
    w.Curve(4200 + i * 24, 7, 80, -40, 60);
    w.Curve(4200 + i * 24, 8, 430, -40, 120);
  }

  w.Wave(4300, "Loopers from the left.");
  for (int i = 0; i < 4; ++i) w.Loop(4300 + i * 18, true, 110);

  w.Wave(4400, "Two sweepers start from opposite sides.");
  w.Sweep(4400, 370, false, 1);
  w.Sweep(4430, 64, true, 1);

  // --- Last third: mixed waves overlap.
  w.Wave(4600, "Scouts in a staggered column.");
  // i % 2 alternates the column: i = 0 gives 190, i = 1 gives 320, and so on for six scouts 20
  // frames apart.
  for (int i = 0; i < 6; ++i) w.Drop(4600 + i * 20, i % 2 ? 320 : 190, 2);

  w.Wave(4800, "Two zigzag fighters from the right.");
  for (int i = 0; i < 2; ++i) w.Zigzag(4800 + i * 40, false, 50, 2);

  w.Wave(5000, "Hook wall: two dives on each side.");
  w.Hook(5000, 9, 380);
  w.Hook(5000, 9, 420);
  w.Hook(5000, 10, 100);
  w.Hook(5000, 10, 140);

  w.Wave(5200, "Three gunships sink slowly across the width of the field.");
  // 140 + i * 116 gives 140, 256 and 372, 30 frames apart.
  for (int i = 0; i < 3; ++i) w.Drop(5200 + i * 30, 140 + i * 116, 1, 2);

  w.Wave(5350, "Curving pairs.");
  for (int i = 0; i < 3; ++i) {
    w.Curve(5350 + i * 24, 7, 80, -40, 60);
    w.Curve(5350 + i * 24, 8, 430, -40, 120);
  }

  w.Wave(5450, "Five loopers from the left.");
  for (int i = 0; i < 5; ++i) w.Loop(5450 + i * 16, true, 100);

  w.Wave(5650, "Risers dart up from behind.");
  for (int i = 0; i < 4; ++i) w.Rise(5650 + i * 40, 100 + i * 100, 2);

  w.Wave(5900, "A minefield.");
  for (int i = 0; i < 3; ++i) w.Mine(5900 + i * 40, 140 + i * 116, 1);

  w.Wave(6000, "Hook pincer.");
  for (int i = 0; i < 2; ++i) {
    w.Hook(6000 + i * 20, 9, 400);
    w.Hook(6000 + i * 20, 10, 112);
  }

  w.Wave(6100, "Drifters both ways.");
  w.Drift(6100, 80, 1);
  w.Drift(6130, 160, -1);
  w.Drift(6160, 240, 1);

  w.Wave(6300, "Three hunters.");
  // 120 + i * 136 gives 120, 256 and 392, 30 frames apart.
  for (int i = 0; i < 3; ++i) w.Hunt(6300 + i * 30, 120 + i * 136, -30, 420);

  w.Wave(6500, "Curve storm.");
  for (int i = 0; i < 4; ++i) {
    w.Curve(6500 + i * 16, 7, 80, -40, 60);
    w.Curve(6500 + i * 16, 8, 430, -40, 120);
  }

  w.Wave(6700, "Raiders in an X, four a side.");
  for (int i = 0; i < 4; ++i) {
    w.Line(6700 + i * 18, 2, -30, 40, 2, 2);
    w.Line(6700 + i * 18, 12, 490, 40, -2, 2);
  }

  // --- The carrier.
  w.Wave(6900, "Scouts clear the way.");
  for (int i = 0; i < 4; ++i) w.Drop(6900 + i * 15, 140 + i * 78, 2);

  w.Wave(7000, "The carrier descends down the middle; at y 200 it throws out two rings of escorts"
               " that circle it. It does not fire, but it takes many hits.");
  // Starting at 7000 leaves 2200 of the kStageFrames (9200) frames for the carrier's fight.
  w.Boss(7000, 256, -40, 60, 2300);

  w.Wave(7100, "Hook fighters cover its descent.");
  w.Hook(7100, 9, 400);
  w.Hook(7100, 10, 112);
  w.Hook(7140, 9, 400);
  w.Hook(7140, 10, 112);

  w.Wave(7200, "Three gunships follow it down.");
  for (int i = 0; i < 3; ++i) w.Drop(7200 + i * 20, 120 + i * 136, 1, 2);

  w.Wave(7350, "Sweepers under the rings.");
  w.Sweep(7350, 370, false, 1);
  w.Sweep(7380, 64, true, 1);

  w.Wave(7600, "Hunters.");
  // 100 + i * 104 gives 100, 204, 308 and 412, 40 frames apart.
  for (int i = 0; i < 4; ++i) w.Hunt(7600 + i * 40, 100 + i * 104, -30, 400);

  w.Wave(7850, "Zigzags and mines.");
  w.Zigzag(7850, true, 50, 2);
  w.Zigzag(7880, false, 80, 2);
  for (int i = 0; i < 3; ++i) w.Mine(7900 + i * 40, 140 + i * 116, 1);

  w.Wave(8100, "Drifters.");
  // x runs 70, 130, 190 and 250; i % 2 ? -1 : 1 gives the even ones 1 and the odd ones -1, so the
  // drifters alternate direction.
  for (int i = 0; i < 4; ++i) w.Drift(8100 + i * 30, 70 + i * 60, i % 2 ? -1 : 1);

  w.Wave(8250, "Curving fighters from both upper corners.");
  for (int i = 0; i < 3; ++i) {
    w.Curve(8250 + i * 16, 7, 80, -40, 60);
    w.Curve(8250 + i * 16, 8, 430, -40, 120);
  }

  w.Wave(8400, "Raiders in an X.");
  for (int i = 0; i < 3; ++i) {
    w.Line(8400 + i * 18, 2, -30, 40, 2, 2);
    w.Line(8400 + i * 18, 12, 490, 40, -2, 2);
  }

  w.Wave(8700, "Last line of gunships.");
  for (int i = 0; i < 5; ++i) w.Drop(8700 + i * 20, 100 + i * 78, 1, 2);

  w.Wave(8900, "A parting string of loopers.");
  // The last looper starts at 8900 + 4 * 16 = 8964, still inside the 9200 stage frames.
  for (int i = 0; i < 5; ++i) w.Loop(8900 + i * 16, true, 90);
  return table;
}

}  // namespace levels
