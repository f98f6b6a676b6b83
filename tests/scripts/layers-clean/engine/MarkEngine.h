#pragma once

#include <Beamset.h>
#include <BoardApi.h>
#include <QThread>
