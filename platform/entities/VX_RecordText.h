#pragma once
// VX_RecordText: what the variable-text items with a data record share: the record, Get/SetData,
// the type, the clone and the prefix and suffix lines. The item supplies its string and the field lines of
// its record.

#include "VX_ObjectFields.h"
#include "VX_VariableText.h"

template <class Derived, class Data, int Type> class VX_RecordText : public VX_VariableText
{
public:
    void GetData(Data& data) const { data = m_data; }
    void SetData(const Data& data) { m_data = data; }

    int GetType() const override { return Type; }
    std::unique_ptr<VX_VariableText> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    /// Prefix, the value of the last refresh, suffix.
    QString GetString() const override { return m_data.m_prefix + m_value + m_data.m_suffix; }
    /// The value of the last refresh (not stored with the job).
    const QString& GetValue() const { return m_value; }

protected:
    /// The prefix and suffix lines every record has.
    bool ReadAffix(std::string_view key, VX_FieldReader& fields)
    {
        if (key == "VPREFIX")
            m_data.m_prefix = VX_ObjectFields::ReadText(fields);
        else if (key == "VSUFFIX")
            m_data.m_suffix = VX_ObjectFields::ReadText(fields);
        else
            return false;
        return true;
    }
    void SaveAffixes(VX_Archive& ar) const
    {
        VX_ObjectFields::WriteText(ar, "VPREFIX", m_data.m_prefix);
        VX_ObjectFields::WriteText(ar, "VSUFFIX", m_data.m_suffix);
    }

    /// Takes a value from outside: false with `error` when it is too long.
    bool TakeValue(const QString& value, bool& changed, QString& error)
    {
        if (value.size() > kMaxItemLength) {
            error = QStringLiteral("longer than %1 characters").arg(kMaxItemLength);
            return false;
        }
        if (value != m_value) {
            m_value = value;
            changed = true;
        }
        return true;
    }

    Data m_data;
    QString m_value;
};
