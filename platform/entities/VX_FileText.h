#pragma once
// VX_FileText: a line (or the whole) of a text file or a cell of a spreadsheet in the variable
// content of a text. Its record only; reading the file is its engine, not done here yet.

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
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
