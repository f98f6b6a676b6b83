/*
 * Maps an item's type number to its class and to its caption, and holds what the items share:
 * saving, list copying and marking-time defaults. Saving puts the type number in front of the
 * item's own lines, and that same number makes an empty item of the right class again through
 * Create, whose fields are then filled line by line.
 */
#include "VX_VariableText.h"

#include "VX_Archive.h"
#include "VX_CommPortText.h"
#include "VX_DateText.h"
#include "VX_FieldWriter.h"
#include "VX_FileText.h"
#include "VX_KeyboardText.h"
#include "VX_ReturnText.h"
#include "VX_SerialText.h"
#include "VX_StaticText.h"
#include "VX_TcpIpText.h"

bool VX_VariableText::UpdateBeforeMark(VX_ContentSources&, bool&, QString&)
{
    // `changed` and `error` stay as the caller passed them, so the caller must set the flag before
    // the call.
    return true;
}

bool VX_VariableText::UpdateFromHost(VX_ContentSources&, QString&)
{
    return true;
}

void VX_VariableText::SaveText(VX_Archive& ar) const
{
    // The type line must go first, since the field lines after it belong to the item it starts: a
    // serial item writes "VITEM 4", then its own lines.
    VX_FieldWriter("VITEM").Add(GetType()).WriteTo(ar);
    SaveFields(ar);
}

std::unique_ptr<VX_VariableText> VX_VariableText::Create(int type)
{
    switch (type) {
    case VariableTextType::Return:
        return std::make_unique<VX_ReturnText>();
    case VariableTextType::Static:
        return std::make_unique<VX_StaticText>();
    case VariableTextType::File:
        return std::make_unique<VX_FileText>();
    case VariableTextType::Serial:
        return std::make_unique<VX_SerialText>();
    case VariableTextType::Date:
        return std::make_unique<VX_DateText>();
    case VariableTextType::CommPort:
        return std::make_unique<VX_CommPortText>();
    case VariableTextType::TcpIp:
        return std::make_unique<VX_TcpIpText>();
    case VariableTextType::Keyboard:
        return std::make_unique<VX_KeyboardText>();
    // Type 6 (Time) and numbers outside the list end here, so a caller must test for null before
    // using the result.
    default:
        return nullptr;
    }
}

QString VX_ItemCaption(const VX_VariableText& item)
{
    switch (item.GetType()) {
    case VariableTextType::Return:
        return QStringLiteral("New Line");
    case VariableTextType::Static:
        // The item's text is inserted once and not scanned again, so a "%1" typed by the user
        // stays as it is.
        return QStringLiteral("Text:%1").arg(item.GetString());
    case VariableTextType::File:
        return QStringLiteral("File Text");
    case VariableTextType::Serial:
        return QStringLiteral("Serial Text");
    case VariableTextType::Date:
        return QStringLiteral("Date Text");
    case VariableTextType::Time:
        return QStringLiteral("Time Text");
    case VariableTextType::CommPort:
        return QStringLiteral("Comport Text");
    case VariableTextType::TcpIp:
        return QStringLiteral("TcpIp Text");
    case VariableTextType::Keyboard:
        return QStringLiteral("Keyboard Text");
    default:
        return QStringLiteral("Unknown object");
    }
}

VX_VariableTextList CopyVariableTextList(const VX_VariableTextList& list)
{
    VX_VariableTextList copy;
    copy.reserve(list.size());
    // Empty entries are dropped, so the copy can be shorter and positions can shift: {A, null, B}
    // becomes {A, B}.
    for (const auto& item : list)
        if (item)
            copy.push_back(item->Clone());
    return copy;
}
