#pragma once

#include <QApplication>
#include <frame/MainFrame.h>
