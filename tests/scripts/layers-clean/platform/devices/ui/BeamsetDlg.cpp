#include <Beamset.h>
#include <MessageBox.h>
#include <QDialog>
