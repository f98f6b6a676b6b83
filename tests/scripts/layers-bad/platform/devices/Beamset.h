#pragma once

#include <QDialog>
#include <VX_Entity.h>
