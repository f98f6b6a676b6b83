#include "LumoraDoc.h"

#include "../engine/MarkEngine.h"
#include <QMessageBox>
#include <frame/MainFrame.h>

// #include <app/LumoraApp.h>
/* #include <QDialog>
   #include <view/LumoraView.h> */
