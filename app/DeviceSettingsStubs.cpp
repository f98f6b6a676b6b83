/*
 * Each call returns at once and ignores its argument.
 */
#include "DeviceSettingsStubs.h"

void InitializeLaserSetting() {}
void InitializeAdjustEnergy(int) {}
void StartAdjustThread(int) {}
void CloseAdjustThread() {}
