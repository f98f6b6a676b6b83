#pragma once

#include <BoardApi.h>
#include <QtWidgets/QLabel>
#include <document/LumoraDoc.h>
