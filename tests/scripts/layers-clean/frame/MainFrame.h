#pragma once

#include <QMainWindow>
#include <document/LumoraDoc.h>
#include <engine/MarkEngine.h>
