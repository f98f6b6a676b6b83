#pragma once

#include <LanguageText.h>
#include <QMessageBox>
