// Stage 3 is the exam. The player has met every pattern on the frontier; here they come two and
// three at a time, with slow gunships, mines and hunters mixed in from the first minute so that
// something is always charging. Priority targets: anything that flickers. The flagship's rings
// come down while hunters and zigzags keep the pressure on.
#include "timetables.h"

#include "waves.h"

namespace levels {

// Built like FrontierTimetable with the same column header; Templates gets 4 and 14 where the
// frontier passes 3 and 10.
Timetable StationTimetable() {
  Timetable table("Velkorand enemy timetable: stage 3 (the orbital station)",
                  "time,hp,kind,x,y,vx,vy,-,image,size,lifetime,angle,param,-,-");
  Waves w(table);

  w.Note("Station defences placed by the map: turret (tile 80), missile site (81), fortress (83).");
  w.Templates(2, 4, 14);

  // --- Opening: no warm-up.
  w.Wave(100, "A line of five scouts.");
  // Five scouts in one frame at 100, 178, 256, 334 and 412.
  for (int i = 0; i < 5; ++i) w.Drop(100, 100 + i * 78, 2);

  w.Wave(240, "Supply pod down the middle: four hits give rapid fire. Take it.");
  // The last argument is 4 here where the frontier's pod, noted as three hits, passes 3.
  w.PowerItem(240, 256, -16, 4);

  w.Wave(300, "Two gunships sink slowly on the flanks.");
  w.Drop(300, 130, 1, 2);
  w.Drop(330, 382, 1, 2);

  w.Wave(450, "Raiders cross in an X.");
  for (int i = 0; i < 3; ++i) {
    // Each pass adds one raider from each side in the same frame, at 450, 470 and 490.
    w.Line(450 + i * 20, 2, -30, 40, 2, 2);
    w.Line(450 + i * 20, 12, 490, 40, -2, 2);
  }

  w.Wave(600, "Two more gunships down the middle.");
  w.Drop(600, 210, 1, 2);
  w.Drop(640, 302, 1, 2);

  w.Wave(700, "Zigzags from both sides.");
  w.Zigzag(700, true, 50, 2);
  // The two zigzags share frame 700 but differ in the side flag and in the third argument, 50
  // against 90.
  w.Zigzag(700, false, 90, 2);

  w.Wave(1000, "Hook pincer.");
  for (int i = 0; i < 3; ++i) {
    w.Hook(1000 + i * 20, 9, 400);
    w.Hook(1000 + i * 20, 10, 112);
  }

  w.Wave(1150, "A sweeper.");
  w.Sweep(1150, 370, false, 1);

  w.Wave(1200, "Mines.");
  // 140 + i * 116 puts the mines at 140, 256 and 372, 50 frames apart.
  for (int i = 0; i < 3; ++i) w.Mine(1200 + i * 50, 140 + i * 116, 1);

  w.Wave(1400, "Loopers from the left, then from the right.");
  for (int i = 0; i < 4; ++i) w.Loop(1400 + i * 16, true, 120);
  // The four left-hand loopers run from 1400 to 1448; the right-hand ones start at 1500, after
  // them.
  for (int i = 0; i < 4; ++i) w.Loop(1500 + i * 16, false, 220);

  w.Wave(1650, "Four hunters.");
  // 100 + i * 104 gives 100, 204, 308 and 412, 30 frames apart.
  for (int i = 0; i < 4; ++i) w.Hunt(1650 + i * 30, 100 + i * 104, -30, 420);

  w.Wave(1800, "Zigzags from both sides.");
  w.Zigzag(1800, true, 50, 2);
  w.Zigzag(1800, false, 90, 2);

  w.Wave(1900, "Sweepers from both sides.");
  w.Sweep(1900, 370, false, 1);
  w.Sweep(1930, 64, true, 1);

  w.Wave(2100, "Risers from below.");
  for (int i = 0; i < 3; ++i) w.Rise(2100 + i * 40, 130 + i * 126, 1);

  // --- Middle.
  w.Wave(2300, "Curve storm.");
  for (int i = 0; i < 4; ++i) {
    w.Curve(2300 + i * 16, 7, 80, -40, 60);
    w.Curve(2300 + i * 16, 8, 430, -40, 120);
  }

  w.Wave(2500, "A line of gunships.");
  // 110 + i * 97 gives 110, 207, 304 and 401, 25 frames apart.
  for (int i = 0; i < 4; ++i) w.Drop(2500 + i * 25, 110 + i * 97, 1, 2);

  w.Wave(2750, "Drifters both ways.");
  // 70 + i * 55 gives 70, 125, 180 and 235; the direction alternates with i, starting at 1.
  for (int i = 0; i < 4; ++i) w.Drift(2750 + i * 30, 70 + i * 55, i % 2 ? -1 : 1);

  w.Wave(3000, "Zigzags, two from each side.");
  for (int i = 0; i < 2; ++i) {
    w.Zigzag(3000 + i * 40, true, 50, 2);
    w.Zigzag(3000 + i * 40, false, 90, 2);
  }

  w.Wave(3300, "Three hunters.");
  // 100 + i * 156 gives 100, 256 and 412.
  for (int i = 0; i < 3; ++i) w.Hunt(3300 + i * 30, 100 + i * 156, -30, 420);

  w.Wave(3400, "Gunships.");
  for (int i = 0; i < 3; ++i) w.Drop(3400 + i * 30, 140 + i * 116, 1, 2);

  w.Wave(3500, "Hook wall.");
  for (int i = 0; i < 2; ++i) {
    // Each of the two passes adds four hooks in one frame, at 380 and 420 on one side and 100 and
    // 140 on the other, mirrored about 260.
    w.Hook(3500 + i * 20, 9, 380);
    w.Hook(3500 + i * 20, 9, 420);
    w.Hook(3500 + i * 20, 10, 100);
    w.Hook(3500 + i * 20, 10, 140);
  }

  w.Wave(3700, "A minefield.");
  for (int i = 0; i < 5; ++i) w.Mine(3700 + i * 30, 100 + i * 78, 1);

  w.Wave(3950, "Slow raiders slant down from both upper corners.");
  for (int i = 0; i < 2; ++i) {
    w.Line(3950 + i * 40, 2, -30, 30, 1, 1);
    w.Line(3950 + i * 40, 12, 490, 30, -1, 1);
  }

  w.Wave(4200, "Loopers and scouts.");
  for (int i = 0; i < 5; ++i) w.Loop(4200 + i * 16, true, 100);
  // The scouts start 20 frames after the first looper, at x 150, 220, 290 and 360.
  for (int i = 0; i < 4; ++i) w.Drop(4220 + i * 20, 150 + i * 70, 2);

  w.Wave(4400, "Three sweepers.");
  w.Sweep(4400, 370, false, 1);
  w.Sweep(4420, 64, true, 1);
  w.Sweep(4440, 220, false, 1);

  // --- Last third.
  w.Wave(4600, "Risers from below.");
  for (int i = 0; i < 5; ++i) w.Rise(4600 + i * 30, 100 + i * 78, 1);

  w.Wave(4800, "Zigzags.");
  for (int i = 0; i < 2; ++i) {
    w.Zigzag(4800 + i * 40, true, 50, 2);
    w.Zigzag(4800 + i * 40, false, 90, 2);
  }

  w.Wave(5050, "Four hunters.");
  for (int i = 0; i < 4; ++i) w.Hunt(5050 + i * 25, 100 + i * 104, -30, 400);

  w.Wave(5300, "Gunships.");
  for (int i = 0; i < 5; ++i) w.Drop(5300 + i * 25, 100 + i * 78, 1, 2);

  w.Wave(5550, "Drifters.");
  // Six drifters from x 60 to 285 in steps of 45, alternating direction.
  for (int i = 0; i < 6; ++i) w.Drift(5550 + i * 25, 60 + i * 45, i % 2 ? -1 : 1);

  w.Wave(5800, "Curves over a minefield.");
  for (int i = 0; i < 5; ++i) {
    w.Curve(5800 + i * 14, 7, 80, -40, 60);
    w.Curve(5800 + i * 14, 8, 430, -40, 120);
  }
  for (int i = 0; i < 3; ++i) w.Mine(5850 + i * 40, 140 + i * 116, 1);

  w.Wave(6000, "Zigzags.");
  w.Zigzag(6000, true, 50, 2);
  w.Zigzag(6000, false, 90, 2);

  w.Wave(6100, "Hook wall.");
  for (int i = 0; i < 2; ++i) {
    w.Hook(6100 + i * 20, 9, 380);
    w.Hook(6100 + i * 20, 9, 420);
    w.Hook(6100 + i * 20, 10, 100);
    w.Hook(6100 + i * 20, 10, 140);
  }

  w.Wave(6200, "Two gunships.");
  w.Drop(6200, 180, 1, 2);
  w.Drop(6230, 332, 1, 2);

  w.Wave(6300, "Sweepers and hunters.");
  w.Sweep(6300, 370, false, 1);
  w.Sweep(6320, 64, true, 1);
  w.Hunt(6350, 100, -30, 400);
  w.Hunt(6350, 412, -30, 400);

  w.Wave(6450, "Risers from below.");
  for (int i = 0; i < 3; ++i) w.Rise(6450 + i * 30, 140 + i * 116, 1);

  w.Wave(6600, "Raiders in an X, five a side.");
  for (int i = 0; i < 5; ++i) {
    w.Line(6600 + i * 16, 2, -30, 40, 2, 2);
    w.Line(6600 + i * 16, 12, 490, 40, -2, 2);
  }

  // --- The flagship.
  w.Wave(6800, "A wall of gunships.");
  for (int i = 0; i < 5; ++i) w.Drop(6800 + i * 20, 100 + i * 78, 1, 2);

  w.Wave(7000, "The flagship descends down the middle and throws out its two rings of escorts at"
               " y 200. It takes a great many hits.");
  // Same start as the frontier carrier, frame 7000 at x 256; only the fourth argument differs, 120
  // here against 60 there.
  w.Boss(7000, 256, -40, 120, 2300);

  w.Wave(7100, "Hook fighters cover its descent.");
  for (int i = 0; i < 3; ++i) {
    w.Hook(7100 + i * 20, 9, 400);
    w.Hook(7100 + i * 20, 10, 112);
  }

  w.Wave(7150, "Gunships in its wake.");
  for (int i = 0; i < 3; ++i) w.Drop(7150 + i * 30, 120 + i * 136, 1, 2);

  w.Wave(7300, "Hunters slip in under the rings.");
  for (int i = 0; i < 4; ++i) w.Hunt(7300 + i * 30, 100 + i * 104, -30, 400);

  w.Wave(7400, "Sweepers.");
  w.Sweep(7400, 370, false, 1);
  w.Sweep(7420, 64, true, 1);

  w.Wave(7550, "Zigzags.");
  for (int i = 0; i < 2; ++i) {
    w.Zigzag(7550 + i * 40, true, 50, 2);
    w.Zigzag(7550 + i * 40, false, 90, 2);
  }

  w.Wave(7650, "Mines.");
  for (int i = 0; i < 3; ++i) w.Mine(7650 + i * 40, 140 + i * 116, 1);

  w.Wave(7800, "Mines and drifters.");
  // 110 + i * 96 puts the mines at 110, 206, 302 and 398; the drifters begin at 7820 and follow
  // every 30 frames.
  for (int i = 0; i < 4; ++i) w.Mine(7800 + i * 40, 110 + i * 96, 1);
  for (int i = 0; i < 4; ++i) w.Drift(7820 + i * 30, 60 + i * 50, i % 2 ? -1 : 1);

  w.Wave(7950, "Zigzags.");
  w.Zigzag(7950, true, 60, 2);
  w.Zigzag(7950, false, 100, 2);

  w.Wave(8100, "Risers.");
  for (int i = 0; i < 5; ++i) w.Rise(8100 + i * 30, 100 + i * 78, 1);

  w.Wave(8250, "Zigzags.");
  w.Zigzag(8250, true, 50, 2);
  w.Zigzag(8250, false, 90, 2);

  w.Wave(8350, "Hunters.");
  for (int i = 0; i < 4; ++i) w.Hunt(8350 + i * 30, 100 + i * 104, -30, 400);

  w.Wave(8600, "Gunships.");
  for (int i = 0; i < 5; ++i) w.Drop(8600 + i * 20, 100 + i * 78, 1, 2);

  w.Wave(8500, "Drifters.");
  // 80 + i * 70 gives 80, 150 and 220.
  for (int i = 0; i < 3; ++i) w.Drift(8500 + i * 30, 80 + i * 70, i % 2 ? -1 : 1);

  w.Wave(8850, "A last curve storm.");
  for (int i = 0; i < 5; ++i) {
    // The last curve pair starts at 8850 + 4 * 14 = 8906, before the 9200 stage frames run out.
    w.Curve(8850 + i * 14, 7, 80, -40, 60);
    w.Curve(8850 + i * 14, 8, 430, -40, 120);
  }
  return table;
}

}  // namespace levels
