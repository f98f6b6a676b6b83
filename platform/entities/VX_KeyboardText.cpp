/*
 * Asks the operator for a string, checks its length if required and passes it to TakeValue. A
 * cancelled or refused entry returns false with the error set, before TakeValue is reached.
 */
#include "VX_KeyboardText.h"

#include "VX_ContentSources.h"
#include "VX_ObjectFields.h"

using namespace VX_ObjectFields;

bool VX_KeyboardText::UpdateFromHost(VX_ContentSources& sources, QString& error)
{
    QString answer;
    if (!sources.AskOperator(m_data, answer)) {
        error = QStringLiteral("cancelled by the operator");
        return false;
    }
    // The length must match exactly and is that of the bare answer: with m_validCount 10, an entry
    // of 9 or 11 is refused.
    if (m_data.m_countOn && answer.size() != m_data.m_validCount) {
        error =
            QStringLiteral("the entry has %1 characters, not %2").arg(answer.size()).arg(m_data.m_validCount);
        return false;
    }
    // Only TakeValue needs this; the caller is not told.
    bool changed = false;
    return TakeValue(answer, changed, error);
}

bool VX_KeyboardText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (ReadAffix(key, fields))
        return true;
    if (key == "VKEYBOARD") {
        m_data.m_countOn = fields.Int();
        m_data.m_validCount = fields.Int();
    } else if (key == "VPROMPT") {
        m_data.m_prompt = ReadText(fields);
    } else {
        return false;
    }
    return true;
}

void VX_KeyboardText::SaveFields(VX_Archive& ar) const
{
    VX_FieldWriter("VKEYBOARD").Add(m_data.m_countOn).Add(m_data.m_validCount).WriteTo(ar);
    WriteText(ar, "VPROMPT", m_data.m_prompt);
    SaveAffixes(ar);
}
