#pragma once

#include <BoardApi.h>
#include <QPainterPath>
#include <QWidget>
