// Placeholder: not written yet.
#include "game.h"

void MoveVertical(int index) {}
void MoveLinear(int index) {}
void MoveVerticalAlt(int index) {}
void MoveSweep(int index) {}
void MoveTurnAtEdges(int index) {}
void MoveLoopAtEdges(int index) {}
void MoveCurvePlus(int index) {}
void MoveCurveMinus(int index) {}
void MoveHookPlus(int index) {}
void MoveHookMinus(int index) {}
void MoveHoming(int index) {}
void MoveLinearAlt(int index) {}
void MoveDriftX(int index) {}
void MoveDriftY(int index) {}
