#pragma once
// The geometry library's stop flag: 1 asks long computations and marking loops to stop, 0 lets
// them run. Set to 1 on a stop, to 0 at start-up and at every run or preview start. Safe from
// any thread.

void SetMarkCtrlFlag(int flag);
int GetMarkCtrlFlag();
