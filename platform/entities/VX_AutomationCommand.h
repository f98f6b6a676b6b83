#pragma once
// VX_AutomationCommand: what the six automation commands share: the record (a value type with
// its own field line), construction from it, Get/SetData, the clone and the file form
// (the base fields, then the record's line "Data::kKey ..."). Values appended to that line by
// a later version are ignored.

#include "VX_Archive.h"
#include "VX_AutomationEntity.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"

template <class Derived, class Data, int Type> class VX_AutomationCommand : public VX_AutomationEntity
{
public:
    VX_AutomationCommand() = default;
    explicit VX_AutomationCommand(const Data& data) : m_data(data) {}

    const Data& GetData() const { return m_data; }
    void GetData(Data& data) const { data = m_data; }
    void SetData(const Data& data) { m_data = data; }

    std::unique_ptr<VX_Entity> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void CopyFrom(const VX_Entity& source) override
    {
        VX_AssignSameKind(static_cast<Derived&>(*this), source);
    }
    int GetType() const override { return Type; }
    void SaveText(VX_Archive& ar) const override
    {
        VX_AutomationEntity::SaveText(ar);
        VX_FieldWriter line(Data::kKey);
        m_data.AddTo(line);
        line.WriteTo(ar);
    }

protected:
    VX_AutomationCommand(const VX_AutomationCommand& other) = default;

    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override
    {
        if (key != Data::kKey)
            return VX_AutomationEntity::ReadTextField(key, fields, ar);
        m_data.ReadFrom(fields);
        return true;
    }

private:
    Data m_data;
};
