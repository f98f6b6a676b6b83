#pragma once

#include <BoardApi.h>
#include <QString>
