/*
 * Connects the serial record to the text item: it builds the shown string, drives the counting
 * around each mark, and reads and saves the record as keyed lines. The counting is left to
 * SerialCount, which changes m_data in place. A failed advance is only remembered after a mark and
 * reported before the next one.
 */
#include "VX_SerialText.h"

#include "VX_ContentSources.h"
#include "VX_ObjectFields.h"
#include "VX_SerialCount.h"

using namespace VX_ObjectFields;

QString VX_SerialText::GetString() const
{
    QString number;
    for (std::uint8_t d : m_data.m_currentDigits)
        if (d < m_data.m_digitTable.size())
            number += m_data.m_digitTable[d];
    return m_data.m_prefix + number + m_data.m_suffix;
}

bool VX_SerialText::UpdateBeforeMark(VX_ContentSources& sources, bool& changed, QString& error)
{
    if (m_cannotAdvance) {
        error = QStringLiteral("the serial number cannot count further");
        return false;
    }
    return SerialCount::PrepareMark(m_data, sources.Now(), changed, &error);
}

// Returns true even when the number cannot advance, because the mark just made is good; the flag
// makes UpdateBeforeMark fail next time.
bool VX_SerialText::UpdateAfterMark()
{
    if (!SerialCount::AdvanceAfterMark(m_data))
        m_cannotAdvance = true;
    return true;
}

bool VX_SerialText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (ReadAffix(key, fields))
        return true;
    if (key == "VSERIAL") {
        // The fields are read by position, so their order must stay that of the "VSERIAL" line in
        // SaveFields.
        m_data.m_numberSystem = ReadByte(fields);
        m_data.m_increment = fields.Int();
        m_data.m_marksPerNumber = fields.Int();
        m_data.m_currentMarkCount = fields.Int();
        m_data.m_filterOn = fields.Int();
        m_data.m_hasMaximum = fields.Int();
        m_data.m_dailyReset = fields.Int();
    } else if (key == "VSTART") {
        m_data.m_startDigits = ReadBytes(fields);
    } else if (key == "VCURRENT") {
        m_data.m_currentDigits = ReadBytes(fields);
    } else if (key == "VMAXIMUM") {
        m_data.m_maximumDigits = ReadBytes(fields);
    } else if (key == "VFILTER") {
        m_data.m_filterDigits = ReadBytes(fields);
    } else if (key == "VDIGITS") {
        // Starts the stored table; its "VDIGIT" lines follow.
        fields.ExpectEnd();
        // A new record already holds the ten decimal digits; without clearing, the stored digits
        // would be appended after them.
        m_data.m_digitTable.clear();
    } else if (key == "VDIGIT") {
        m_data.m_digitTable.append(ReadText(fields));
    } else if (key == "VRESET") {
        VX_SystemTime& t = m_data.m_resetTime;
        // The day of the week stands before the day, as in SYSTEMTIME and in the saved "VRESET"
        // line. The range limit makes the cast lossless.
        for (std::uint16_t* v : {&t.m_year, &t.m_month, &t.m_dayOfWeek, &t.m_day, &t.m_hour, &t.m_minute,
                                 &t.m_second, &t.m_milliseconds})
            *v = static_cast<std::uint16_t>(fields.IntIn(0, 65535));
    } else {
        return false;
    }
    return true;
}

void VX_SerialText::SaveFields(VX_Archive& ar) const
{
    VX_FieldWriter("VSERIAL")
        .Add(static_cast<int>(m_data.m_numberSystem))
        .Add(m_data.m_increment)
        .Add(m_data.m_marksPerNumber)
        .Add(m_data.m_currentMarkCount)
        .Add(m_data.m_filterOn)
        .Add(m_data.m_hasMaximum)
        .Add(m_data.m_dailyReset)
        .WriteTo(ar);
    SaveAffixes(ar);
    WriteBytes(ar, "VSTART", m_data.m_startDigits);
    WriteBytes(ar, "VCURRENT", m_data.m_currentDigits);
    WriteBytes(ar, "VMAXIMUM", m_data.m_maximumDigits);
    WriteBytes(ar, "VFILTER", m_data.m_filterDigits);
    // Written before the digits and even for an empty table, since this line is what clears the
    // default table on reading.
    VX_FieldWriter("VDIGITS").WriteTo(ar);
    for (const QString& digit : m_data.m_digitTable)
        WriteText(ar, "VDIGIT", digit);
    const VX_SystemTime& t = m_data.m_resetTime;
    VX_FieldWriter("VRESET")
        .Add(t.m_year)
        .Add(t.m_month)
        .Add(t.m_dayOfWeek)
        .Add(t.m_day)
        .Add(t.m_hour)
        .Add(t.m_minute)
        .Add(t.m_second)
        .Add(t.m_milliseconds)
        .WriteTo(ar);
}
