/*
 * Answers queries about split, rotary and depth marking from one locked store, and sends the work
 * table's axes home. A homing call joins three sources: this store says which motors are fitted,
 * Axisdrv gives their home speeds, and the board carries out the moves. Each getter works on its
 * own copy of the settings, so no lock of the store is held while the board is called. The
 * adjustment state is a separate flag that is neither saved nor tied to the settings.
 */
#include "Stagefit.h"

#include "Axisdrv.h"
#include "BoardApi.h"
#include "SettingsStore.h"

#include <atomic>

namespace Stagefit {
namespace {
CSettingsStore<CStagefitSettings>& Store()
{
    static CSettingsStore<CStagefitSettings> store("Stagefit.ini");
    return store;
}

// Atomic because it is set and read without the store's mutex.
std::atomic<bool> g_adjustRunning{false};

void Put(double* out, double value)
{
    if (out)
        *out = value;
}

// The array order is fixed as scale, compensation, lean; any of the three targets may be null.
void PutTriple(const std::array<double, 3>& v, double* a, double* b, double* c)
{
    Put(a, v[0]);
    Put(b, v[1]);
    Put(c, v[2]);
}
} // namespace

CStagefitSettings GetSettings()
{
    return Store().Get();
}
bool SetSettings(const CStagefitSettings& settings, QString* error)
{
    return Store().Set(settings, error);
}
void LoadSettings(const QString& programFolder)
{
    Store().Load(programFolder);
}

int IsSplitMarkEnable()
{
    return Store().Get().splitMarkEnable;
}
int IsRotateMarkEnable()
{
    return Store().Get().rotateMarkEnable;
}
int IsDepthMarkEnable()
{
    return Store().Get().depthMarkEnable;
}
int IsTableModuleEnable()
{
    return Store().Get().tableModuleEnable;
}

void GetSplitSize(double* x, double* y)
{
    const CStagefitSettings s = Store().Get();
    Put(x, s.splitSizeX);
    Put(y, s.splitSizeY);
}

void GetWorkspaceSize(double* x, double* y)
{
    const CStagefitSettings s = Store().Get();
    Put(x, s.workspaceX);
    Put(y, s.workspaceY);
}

void GetOriginPos(double* x, double* y)
{
    const CStagefitSettings s = Store().Get();
    Put(x, s.originX);
    Put(y, s.originY);
}

int GetSplitType()
{
    return Store().Get().splitType;
}
int GetSortType()
{
    return Store().Get().sortType;
}
int IsFinishedHome()
{
    return Store().Get().finishedHome;
}

void GetXCorrectPara(double* scale, double* compensation, double* lean)
{
    // The copy returned by Get() lives until the end of this statement, so passing its array by
    // reference is valid.
    PutTriple(Store().Get().xCorrect, scale, compensation, lean);
}

void GetYCorrectPara(double* scale, double* compensation, double* lean)
{
    PutTriple(Store().Get().yCorrect, scale, compensation, lean);
}

int IsMotorXEnable()
{
    return Store().Get().motorXEnable;
}
int IsMotorYEnable()
{
    return Store().Get().motorYEnable;
}

void GetTableHomePos(double* x, double* y)
{
    const CStagefitSettings s = Store().Get();
    Put(x, s.tableHomeX);
    Put(y, s.tableHomeY);
}

void GetWorkpieceInfo(double* diameter, double* height)
{
    const CStagefitSettings s = Store().Get();
    Put(diameter, s.workpieceDiameter);
    Put(height, s.workpieceHeight);
}

void GetWorkpieceSplitInfo(double* width)
{
    // Uses the store's copy directly, as a single value needs no shared snapshot.
    Put(width, Store().Get().segmentWidth);
}
int GetRotateSplitAngleRange()
{
    return Store().Get().rotateAngleRange;
}
int IsRotateMarkFinishedHome()
{
    return Store().Get().rotateFinishedHome;
}
int GetRotateSplitType()
{
    return Store().Get().rotateSplitType;
}

void GetRotateCorrectInfo(double* angle, double* compensation)
{
    const CStagefitSettings s = Store().Get();
    Put(angle, s.rotateCorrectAngle);
    Put(compensation, s.rotateCompensation);
}

int GetRotateDelay()
{
    return Store().Get().rotateDelay;
}
double GetRotateRatio()
{
    return Store().Get().rotateRatio;
}

void GetDepthMarkSetting(double* zStep, int* layerCount, int* passFactor, int* zMode, double* layerOffset)
{
    // The step, layer count and offset are used together, so all five values come from one copy.
    const CStagefitSettings s = Store().Get();
    Put(zStep, s.zStep);
    if (layerCount)
        *layerCount = s.layerCount;
    if (passFactor)
        *passFactor = s.passFactor;
    if (zMode)
        *zMode = s.zMode;
    Put(layerOffset, s.layerOffset);
}

int IsDepthMarkFinishedHome()
{
    return Store().Get().depthFinishedHome;
}

// Homes X first, then Y. An axis whose motor is switched off is skipped and does not count as a
// failure, so the result is 1 even when no command was sent, as for axis 2.
int TableModuleHome(int axis)
{
    const CStagefitSettings s = Store().Get();
    bool ok = true;
    if ((axis == -1 || axis == 0) && s.motorXEnable) {
        float speed = 0.0f;
        Axisdrv::GetMotorHomeSpeed(0, &speed);
        // The board takes whole numbers, so the cast drops the fraction: 20.7 becomes 20.
        ok = Board::ReturnHome_X(static_cast<int>(speed)) && ok;
    }
    if ((axis == -1 || axis == 1) && s.motorYEnable) {
        float speed = 0.0f;
        Axisdrv::GetMotorHomeSpeed(1, &speed);
        // The call stands left of && so that Y is still sent home after X has failed; with the
        // operands swapped, a false ok would skip the move. One failure is enough to make the
        // result 0.
        ok = Board::ReturnHome_Y(static_cast<int>(speed)) && ok;
    }
    return ok ? 1 : 0;
}

int ResetTableModulePos(int axis)
{
    // Resetting the position is the same as homing, with the same axis numbers and result.
    return TableModuleHome(axis);
}

int StartAdjustThread(int)
{
    // Only the flag changes: no thread is created, the mode is ignored, and a repeated start also
    // returns 1.
    g_adjustRunning = true;
    return 1;
}

void CloseAdjustThread()
{
    g_adjustRunning = false;
}
bool IsAdjustThreadRunning()
{
    return g_adjustRunning;
}

} // namespace Stagefit
