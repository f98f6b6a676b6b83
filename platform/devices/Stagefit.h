#pragma once
// Stage library: split, rotary and depth marking settings and the work-table module.
// Thread-safe. Out-pointers may be null. The table moves go to the installed board.

#include "StagefitSettings.h"

namespace Stagefit {
CStagefitSettings GetSettings();
bool SetSettings(const CStagefitSettings& settings, QString* error = nullptr);
void LoadSettings(const QString& programFolder);

int IsSplitMarkEnable();
int IsRotateMarkEnable();
int IsDepthMarkEnable();
int IsTableModuleEnable();

void GetSplitSize(double* x, double* y);
void GetWorkspaceSize(double* x, double* y);
void GetOriginPos(double* x, double* y);
int GetSplitType();
int GetSortType();
int IsFinishedHome();
void GetXCorrectPara(double* scale, double* compensation, double* lean);
void GetYCorrectPara(double* scale, double* compensation, double* lean);
int IsMotorXEnable();
int IsMotorYEnable();
void GetTableHomePos(double* x, double* y);

void GetWorkpieceInfo(double* diameter, double* height);
void GetWorkpieceSplitInfo(double* width);
int GetRotateSplitAngleRange();
int IsRotateMarkFinishedHome();
int GetRotateSplitType();
void GetRotateCorrectInfo(double* angle, double* compensation);
int GetRotateDelay();
double GetRotateRatio();

void GetDepthMarkSetting(double* zStep, int* layerCount, int* passFactor, int* zMode, double* layerOffset);
int IsDepthMarkFinishedHome();

/// Sends the table's fitted axes home (axis -1 both, 0 X, 1 Y); the board zeroes them there.
/// 1 when the board took the commands.
int ResetTableModulePos(int axis);
int TableModuleHome(int axis);

/// The work-table adjustment runs while the board is connected; the simulated table needs
/// no adjusting, so this only keeps the state.
int StartAdjustThread(int mode);
void CloseAdjustThread();
bool IsAdjustThreadRunning();

} // namespace Stagefit
