#pragma once
// The number fields of the pen dialogs: reading an edit as a value, the range test and the
// range message ("<label> 的范围是:<low>--<high>"). User-interface thread only.

#include <QString>

class QLabel;
class QLineEdit;

/// Both limits are allowed values; NaN lies in no range.
bool InRange(double v, double lo, double hi);
/// The field's label as the dialog shows it, "的范围是:" and the limits.
QString RangeText(const QLabel* label, const QString& limits);
/// The edit's text as a number; a message and the edit focused when the text is none ("nan"
/// and "inf" included, no value an operator means).
bool ParseNumber(QLineEdit* edit, int& value);
bool ParseNumber(QLineEdit* edit, double& value);
/// A value as an edit shows it.
QString NumberText(double v);
