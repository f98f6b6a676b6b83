#pragma once
// VX_DateText: a date or time in a chosen format in the variable content of a text, taken from
// the clock before every mark.

#include "VX_RecordText.h"

#include <QDateTime>

struct tagDateTextData
{
    QString m_format;
    QString m_prefix;
    QString m_suffix;

    bool operator==(const tagDateTextData&) const = default;
};

class VX_DateText final : public VX_RecordText<VX_DateText, tagDateTextData, VariableTextType::Date>
{
public:
    /// Our own format language: %Y year, %y two-digit year, %m month, %d day, %H hour, %M
    /// minute, %S second (all two digits but %Y), %j day of the year (three digits), %U week
    /// of the year with weeks from Sunday (two digits), %w weekday (0 Sunday), %% a percent
    /// sign; anything else stands as written.
    static QString FormatToString(const QString& format, const QDateTime& time);

    bool UpdateBeforeMark(VX_ContentSources& sources, bool& changed, QString& error) override;
    bool VariesPerMark() const override { return true; }
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
