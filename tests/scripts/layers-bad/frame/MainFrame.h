#pragma once

#include <QMainWindow>
#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
