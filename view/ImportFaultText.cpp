/*
 * Words an import failure as one line for the operator. The fault's number picks a string id, the
 * id picks a template from the language table, Fill puts the detail's text and numbers into it,
 * and a known line or byte position is wrapped around the result. The Chinese defaults in kTexts
 * join the table before the lookup. A reason without an id keeps its English text.
 */
#include "ImportFaultText.h"

#include <resources/Resource.h>

using Import::ImportFault;

namespace {

// The enumerator's value is the distance from the first id, so a fault of value 5 has the id
// IDS_IMPORT_FAULT_FIRST + 5. Inserting an enumerator in the middle of ImportFault shifts the ids
// of those after it, and texts stored under the old numbers would then word the wrong fault.
constexpr unsigned Id(ImportFault fault)
{
    return IDS_IMPORT_FAULT_FIRST + static_cast<unsigned>(fault);
}

// A DWG drawing is worded by the message the import dialog has always given.
const LanguageTextEntry kTexts[] = {
    {IDS_IMPORT_AT_LINE, "第%1行：%2"},
    {IDS_IMPORT_AT_OFFSET, "第%1字节处：%2"},
    {Id(ImportFault::CannotOpen), "文件无法打开"},
    {Id(ImportFault::FileTooLarge), "文件大于%2 MiB"},
    {Id(ImportFault::ReadShort), "文件未能完整读取"},
    {Id(ImportFault::NotThisKind), "不能读取此类文件"},
    {Id(ImportFault::OutOfMemory), "内存不足，无法读取"},
    {Id(ImportFault::NoShapes), "图纸中没有可导入的图形"},
    {Id(ImportFault::DwgUnknown), "不是已知版本的DWG图纸"},
    {Id(ImportFault::TooManyShapes), "图形超过1000万个"},
    {Id(ImportFault::TooManyShapesEstimated), "图纸将生成%2个图形，超过1000万个"},
    {Id(ImportFault::TooManyPoints), "点超过5000万个"},
    {Id(ImportFault::OverBudget), "图纸需要超过%2 MB内存；一次导入最多可用%3 MB"},
    {Id(ImportFault::CoordinateOutOfRange), "有坐标不是数值或超出10 km"},
    {Id(ImportFault::EllipseAngle), "有椭圆的角度不是数值"},
    {Id(ImportFault::TextAngle), "有文字的角度或宽度不是数值"},
    {Id(ImportFault::ImageUnknownFormat), "此文件不是可读取格式的图片"},
    {Id(ImportFault::ImageUndecodable), "%2 x %3像素的%1图片无法解码"},
    {Id(ImportFault::ImageBadHeader), "%1图片的文件头无法读取"},
    {Id(ImportFault::ImageDeclaresEmpty), "%1图片声明的大小为%2 x %3像素"},
    {Id(ImportFault::ImageTooLarge), "图片单边超过32768像素或总数超过2.68亿像素"},
    {Id(ImportFault::ImageOverBudget), "%1像素的图片约需%2 MB内存；一次导入最多可用%3 MB"},
    {Id(ImportFault::DxfBinary), "这是二进制DXF文件，请将图纸另存为文本（ASCII）DXF文件"},
    {Id(ImportFault::DxfNotGroupCode), "“%1”不是组码"},
    {Id(ImportFault::DxfNoValue), "文件在组码之后结束，缺少组码的值"},
    {Id(ImportFault::DxfValueTooLong), "有值的长度超过2049个字符"},
    {Id(ImportFault::DxfVerticesBeyondDeclared), "LWPOLYLINE有%2个顶点，但只声明了%3个"},
    {Id(ImportFault::DxfVerticesBeyondFile), "LWPOLYLINE声明有“%1”个顶点，超过文件所含"},
    {Id(ImportFault::DxfCountBeyondFile), "计数“%1”（组码%2）超过文件所含"},
    {Id(ImportFault::DxfNoEof), "文件在“EOF”之前结束（文件不完整？）"},
    {Id(ImportFault::NotFinite), "“%1”不是有限的数值"},
    {Id(ImportFault::DxfPolylineTooLong), "有多段线声明的顶点超过5000万个"},
    {Id(ImportFault::DxfSplineTooLong), "有样条曲线声明的点超过5000万个"},
    {Id(ImportFault::DxfSplineWeight), "有样条曲线的权重不是正数"},
    {Id(ImportFault::DxfSplineKnotsDecrease), "有样条曲线的节点值递减"},
    {Id(ImportFault::DxfSplineDegree), "有样条曲线的阶数为%2"},
    {Id(ImportFault::DxfSplineKnots), "有样条曲线的节点与控制点不相符"},
    {Id(ImportFault::DxfBlockInsertsItself), "块“%1”插入了自身"},
    {Id(ImportFault::DxfBlocksTooDeep), "块的嵌套超过16层"},
    {Id(ImportFault::DxfLibrary), "dxflib无法读取此文件"},
    {Id(ImportFault::HpglUnexpectedByte), "此处应为命令的开头，却是字节%2"},
    {Id(ImportFault::HpglCommandLetters), "命令需要两个字母"},
    {Id(ImportFault::HpglNotANumber), "有参数不是数值"},
    {Id(ImportFault::HpglTooManyParameters), "一条命令的参数超过一百万个"},
    {Id(ImportFault::HpglTooFewParameters), "%1需要%2个参数"},
    {Id(ImportFault::AiNeitherPsNorPdf), "既不是PostScript（“%!”）文件，也不是PDF（“%PDF-”）文件"},
    {Id(ImportFault::AiPreviewHeader), "预览的文件头指向文件末尾之后"},
    {Id(ImportFault::AiStringOpen), "从第%2字节开始的字符串没有结束"},
    {Id(ImportFault::AiProcedureOpen), "从第%2字节开始的过程没有结束"},
    {Id(ImportFault::AiHexStringOpen), "十六进制字符串没有结束"},
    {Id(ImportFault::AiMatrix), "有变换矩阵不是数值"},
    {Id(ImportFault::AiStatesTooDeep), "保存的图形状态超过64层"},
    {Id(ImportFault::AiGroupsTooDeep), "组的嵌套超过64层"},
    {Id(ImportFault::AiPathTooLong), "有路径的子路径超过一百万条"},
    {Id(ImportFault::PdfUnreadable), "PDF文件无法读取"},
    {Id(ImportFault::PdfNoPage), "PDF文件没有页面"},
    {Id(ImportFault::PdfContentTooLarge), "页面内容解压后超过256 MiB"},
    {Id(ImportFault::PdfFormsTooDeep), "表单XObject的嵌套超过16层"},
    {Id(ImportFault::PdfFormDrawsItself), "表单XObject %1绘制了自身"},
    {Id(ImportFault::DstShort), "文件短于512字节的DST文件头"},
    {Id(ImportFault::DstHeader), "DST文件头不以“LA:”开头"},
    {Id(ImportFault::DstNotARecord), "不是DST针迹记录（其第三字节应置位的两位为0）"},
    {Id(ImportFault::DstEndsInRecord), "文件在针迹记录的中间结束"},
    {Id(ImportFault::StlShort), "文件太短，不是STL文件"},
    {Id(ImportFault::StlUnknown), "既不是二进制STL（面数与文件大小不符），也不是文本STL"},
    {Id(ImportFault::StlTooManyFacets), "面超过%2个"},
    {Id(ImportFault::StlFacetNotNumber), "第%2个面有坐标不是数值"},
    {Id(ImportFault::StlEndsInside), "文件在实体（solid）的中间结束"},
    {Id(ImportFault::StlNoFacets), "没有面，也没有“endsolid”"},
    {Id(ImportFault::StlExpected), "此处应为“%1”"},
    {Id(ImportFault::StlVertexNotNumber), "有顶点坐标不是数值"},
    {Id(ImportFault::StlOutline), "无法生成网格的轮廓"},
    {Id(ImportFault::Cancelled), "已取消"},
};

/// %1 the text, %2 and %3 the numbers; a wording may leave any of them out.
QString Fill(const QString& format, const QString& text, long long number, long long number2)
{
    // A single pass over the format, so inserted text is not searched for markers again. With the
    // text "%2" and the number 4, "%1需要%2个参数" becomes "%2需要4个参数"; replacing one marker after
    // another would turn the file's own "%2" into 4 as well.
    QString out;
    out.reserve(format.size() + text.size() + 16);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Past the end a null character stands in, which fails the range test, so a percent sign
        // at the very end is copied as it is.
        const QChar n = i + 1 < format.size() ? format[i + 1] : QChar();
        // Only %1 to %3 are markers. The "%!" and "%PDF-" in the AiNeitherPsNorPdf wording
        // therefore come through unchanged.
        if (c == QLatin1Char('%') && n >= QLatin1Char('1') && n <= QLatin1Char('3')) {
            out += n == QLatin1Char('1')   ? text
                   : n == QLatin1Char('2') ? QString::number(number)
                                           : QString::number(number2);
            // Steps onto the digit, which the loop's own increment then passes.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// The span points into a static array and stays valid for the life of the program.
std::span<const LanguageTextEntry> ImportFaultDefaultTexts()
{
    return kTexts;
}

unsigned ImportFaultStringId(ImportFault fault)
{
    // Tested before the general rule because this fault has no row in kTexts; its wording lives
    // under an id of its own.
    if (fault == ImportFault::DwgDrawing)
        return IDS_IMPORT_DWG_REFUSED;
    // A value at or beyond Count_ gives 0 as well, so it cannot run on into the ids that follow
    // the block.
    if (fault == ImportFault::Other || fault >= ImportFault::Count_)
        return 0;
    return Id(fault);
}

QString ImportFaultText(const Import::ImportReason& reason)
{
    // Joined here, so the texts are there whatever set the table up before.
    AddDefaultLanguageTexts(kTexts);
    const unsigned id = ImportFaultStringId(reason.m_fault);
    // The English text is returned untouched: no position is added and its percent signs are not
    // read as markers.
    if (id == 0)
        return QString::fromStdString(reason.m_english);
    const Import::ImportDetail& d = reason.m_detail;
    const QString what = Fill(GetLanguageText(id), QString::fromStdString(d.m_text), d.m_number, d.m_number2);
    if (d.m_line != 0)
        return GetLanguageText(IDS_IMPORT_AT_LINE).arg(QString::number(d.m_line), what);
    if (d.m_offset != Import::ImportDetail::None)
        return GetLanguageText(IDS_IMPORT_AT_OFFSET).arg(QString::number(d.m_offset), what);
    return what;
}
