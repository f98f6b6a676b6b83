#pragma once

#include <NumberText.h>
#include <QtCore/QObject>
