/*
 * Reads number edits and words their messages; a refused text leaves the caller's value unchanged
 * and the edit ready for retyping.
 */
#include "PenFieldText.h"

#include <resources/PenParamIds.h>
#include <resources/Resource.h>

#include <LanguageText.h>
#include <MessageBox.h>

#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {
bool Refuse(QLineEdit* edit, unsigned message)
{
    AfxMessageBox(message);
    edit->setFocus();
    edit->selectAll();
    return false;
}
} // namespace

bool InRange(double v, double lo, double hi)
{
    return v >= lo && v <= hi;
}

QString RangeText(const QLabel* label, const QString& limits)
{
    return label->text() + QLatin1Char(' ') + GetLanguageText(IDS_RANGE_IS) + limits;
}

bool ParseNumber(QLineEdit* edit, int& value)
{
    bool ok = false;
    // Surrounding spaces are allowed, but "12.5" is refused rather than cut to 12.
    const int v = edit->text().trimmed().toInt(&ok);
    if (!ok)
        return Refuse(edit, IDS_ENTER_INTEGER);
    value = v;
    return true;
}

bool ParseNumber(QLineEdit* edit, double& value)
{
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return Refuse(edit, IDS_ENTER_NUMBER);
    value = v;
    return true;
}

QString NumberText(double v)
{
    // Fifteen significant digits keep binary rounding out of sight: 0.1 shows as "0.1", where 17
    // digits would give 0.10000000000000001.
    return QString::number(v, 'g', 15);
}
