#pragma once

#include <QMainWindow>
#include <document/LumoraDoc.h>
#include <engine/MarkEngine.h>
#include <resources/Resource.h>
