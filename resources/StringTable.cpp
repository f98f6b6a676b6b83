/*
 * A constant table pairs resource ids with their default texts, and a single function hands it out
 * as a read-only view. Plain messages, starting texts for the status indicators, one document-type
 * string and the command prompts share the same entry shape, so the only thing that tells them
 * apart is the newline layout inside the text.
 */
#include "StringTable.h"

#include "Resource.h"

namespace {

// Newlines inside a text separate fields and must keep their number and order. The document-type
// string begins with a newline, so its first field is empty, "Document" is the second and ".lrj"
// the fifth; dropping a newline would shift the later fields. The %1 in the save question marks
// where a name is put in and has to survive rewording.
const LanguageTextEntry kStrings[] = {
    {IDR_MARKTYPE, "\nDocument\nMark\nMark file (*.lrj)\n.lrj\nMark.Document\nMark Document"},
    {AFX_IDS_UNTITLED, "无标题"},
    {AFX_IDP_INVALID_FILENAME, "文件名无效。"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "打开文档失败。"},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "保存文档失败。"},
    {AFX_IDP_ASK_TO_SAVE, "是否保存对 %1 的更改?"},
    {AFX_IDS_ALL_FILES, "所有文件 (*)"},
    {IDS_OBJECT_LIST_BAR, "对象列表栏"},
    {IDS_PROPERTY_BAR, "属性页"},
    {IDS_NO_BOARD, "没有板卡不能打标"},
    {IDS_FPGA_LOAD_FAILED, "加载FPGA失败！"},
    {IDS_ZOOM_LARGEST, "已到达最大范围！"},
    {IDS_ZOOM_SMALLEST, "已到达最小范围！"},
    {IDS_NO_CORRECTION_FILE, "没有应用校正文件！"},
    {IDS_NO_STANDBY, "软件正在运行，禁止待机与休眠！"},
    {IDS_LOADING_SOFTWARE, "加载软件信息！"},
    {IDS_OPENING_BOARD, "打开板卡！"},
    {IDS_LOADING_DRIVER, "加载驱动程序！"},
    {IDS_LOADING_SYSTEM_PARAMETERS, "加载系统参数！"},
    {IDS_LOADING_CORRECTION, "加载校正参数！"},
    {IDS_LOADING_MOTOR_PARAMETERS, "加载步进电机参数！"},
    {IDS_LOADING_MARK_PARAMETERS, "加载标刻参数！"},
    {IDS_RESET_TABLE, "重置工作台位置！"},
    {ID_INDICATOR_XY, "X:0.000 Y:0.000"},
    {ID_INDICATOR_TOTAL_TIME, "Total Time: 0:0:0:000"},
    {ID_INDICATOR_LAST_TIME, "Last Time: 0:0:0:000"},
    {ID_INDICATOR_SERIAL, "SN:00000000"},
    // Command prompts: status-bar text, "\n", tool tip.
    {ID_FILE_NEW, "建立新文档\n新建"},
    {ID_FILE_OPEN, "打开一个现有文档\n打开"},
    {ID_FILE_CLOSE, "关闭活动文档\n关闭"},
    {ID_FILE_CLOSE_ALL, "关闭全部文档\n全部关闭"},
    {ID_FILE_SAVE, "保存活动文档\n保存"},
    {ID_FILE_SAVE_AS, "用新名称保存活动文档\n另存为"},
    {ID_APP_ABOUT, "显示程序信息、版本号和版权\n关于"},
    {ID_APP_EXIT, "退出应用程序；提示保存文档\n退出"},
    {ID_EDIT_UNDO, "撤消最后一步操作\n撤消"},
    {ID_EDIT_REDO, "重新执行先前已撤消的操作\n重新执行"},
    {ID_EDIT_CUT, "剪切被选对象并将其置于剪贴板上\n剪切"},
    {ID_EDIT_COPY, "复制被选对象并将其置于剪贴板上\n复制"},
    {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
    {ID_EDIT_DELETE, "删除选择的对象\n删除"},
    {ID_EDIT_SELECT_ALL, "选择整个文档\n选择全部"},
    {ID_EDIT_INVERT_SELECTION, "反转选择对象\n反选"},
    {ID_EDIT_CENTER, "将选中对象移至原点\n居中"},
    {ID_EDIT_ARRAY, "阵列方式产生实对象\n阵列"},
    {ID_DRAW_SELECT, "选取对象。\n选取。"},
    {ID_DRAW_NODE_EDIT, "编辑曲线上的特征点。\n节点编辑。"},
    {ID_DRAW_POINT, "绘制点。\n点。"},
    {ID_DRAW_LINE, "绘制直线。\n直线。"},
    {ID_DRAW_CURVE, "绘制贝塞尔曲线。\n曲线。"},
    {ID_DRAW_ELLIPSE, "绘制椭圆。\n椭圆"},
    {ID_DRAW_ARC, "绘制圆弧。\n圆弧。"},
    {ID_DRAW_RECTANGLE, "绘制矩形。\n矩形。"},
    {ID_DRAW_POLYGON, "绘制多边形\n绘制多边形"},
    {ID_DRAW_TEXT, "绘制文本。\n文本。"},
    {ID_DRAW_BARCODE, "绘制条形码。\n绘制条形码。"},
};

} // namespace

// The span refers to the static array without copying it, so it stays valid for the whole run and
// its length follows the initializer.
std::span<const LanguageTextEntry> GetDefaultStringTable() { return kStrings; }
