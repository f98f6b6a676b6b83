#include <Beamset.h>
#include <QDialog>
