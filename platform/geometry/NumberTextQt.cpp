/*
 * Carries the locale-free number functions over to QString, passing through UTF-8 std::string both
 * ways.
 */
#include "NumberTextQt.h"

QString FormatFixedQ(double v, int decimals)
{
    return QString::fromStdString(FormatFixed(v, decimals));
}

double AtoF(const QString& text)
{
    return AtoF(std::string_view(text.toStdString()));
}

int AtoI(const QString& text)
{
    return AtoI(std::string_view(text.toStdString()));
}
