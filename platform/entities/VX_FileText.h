#pragma once
// VX_FileText: a line (or the whole) of a text file or a cell of a spreadsheet in the variable
// content of a text. The record's line is where the next mark reads: it advances after every
// mark (the job saves it). The file is read through VX_ContentSources.

#include "VX_RecordText.h"

#include <cstdint>

struct tagFileTextData
{
    std::uint8_t m_fileKind = 0; ///< 0 TXT, 1 EXCEL
    int m_line = 1;
    int m_column = 1;
    int m_increment = 1;
    int m_sheetIndex = 0;
    int m_autoLoop = 0;
    int m_wholeFile = 0;
    int m_autoLineBreak = 0;
    QString m_prefix;
    QString m_suffix;
    QString m_fileName;

    bool operator==(const tagFileTextData&) const = default;
};

class VX_FileText final : public VX_RecordText<VX_FileText, tagFileTextData, VariableTextType::File>
{
public:
    bool UpdateBeforeMark(VX_ContentSources& sources, bool& changed, QString& error) override;
    bool UpdateAfterMark() override;
    bool VariesPerMark() const override { return true; }
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
