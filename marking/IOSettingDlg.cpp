/*
 * Lets the user assign the status signals to outputs and keeps the choice in an ini file. The
 * constructor builds one group per signal from a table, fills the combos and then loads the stored
 * values through OnShowWindow. OnOK takes the way back, from the controls to the file, and closes
 * the dialog after a successful save. The combo index is itself the stored number, so the item
 * order is part of the file format.
 */
#include "IOSettingDlg.h"

#include "DialogButtons.h"
#include "PenFieldText.h"

#include <resources/CommonTextIds.h>
#include <resources/MachineIds.h>
#include <resources/ToolBarIcons.h>

#include <AppDirectory.h>
#include <IniProfile.h>
#include <IniStore.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("IOSetting");
constexpr int kMaxWidth = 1000000;
constexpr int kOutputs = 4;

} // namespace

CIOSettingDlg::CIOSettingDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("自动化I/O设置"));
    auto* grid = new QGridLayout;
    // Each entry holds the address of the member that receives its combo. The position in the
    // table is also added to the group and label ids, so reordering the entries shifts the ids
    // that translation finds.
    const struct
    {
        const char* caption;
        const char* label;
        unsigned comboId;
        QComboBox** combo;
    } rows[] = {
        {"Ready", "输出端口", IDC_IO_READY, &m_ready}, {"Busy", "输出端口", IDC_IO_BUSY, &m_busy},
        {"End", "输出端口", IDC_IO_END, &m_end},       {"Start", "端口", IDC_IO_START, &m_start},
        {"Stop", "端口", IDC_IO_STOP, &m_stop},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* group = WithControlId(new QGroupBox(QString::fromUtf8(r.caption), this),
                                    IDC_IO_GROUP_READY + static_cast<unsigned>(row));
        auto* inner = new QGridLayout(group);
        inner->addWidget(WithControlId(new QLabel(QString::fromUtf8(r.label), group),
                                       IDC_IO_LABEL_PORT + static_cast<unsigned>(row)),
                         0, 0);
        *r.combo = WithControlId(new QComboBox(group), r.comboId);
        inner->addWidget(*r.combo, 0, 1);
        // The shape of the signal: a level for Ready and Busy, a pulse for the others.
        auto* shape = new QLabel(group);
        shape->setObjectName(QStringLiteral("signalShape"));
        const bool level = r.comboId == IDC_IO_READY || r.comboId == IDC_IO_BUSY;
        shape->setPixmap(QPixmap::fromImage(DrawPicture(level ? "signal-level" : "signal-pulse", 32)));
        inner->addWidget(shape, 0, 3, 2, 1);
        if (r.comboId == IDC_IO_END) {
            inner->addWidget(WithControlId(new QLabel(QStringLiteral("脉冲宽度"), group), IDC_IO_LABEL_WIDTH),
                             1, 0);
            m_width = WithControlId(new QLineEdit(group), IDC_IO_PULSE_WIDTH);
            inner->addWidget(m_width, 1, 1);
            inner->addWidget(WithControlId(new QLabel(QStringLiteral("ms"), group), IDC_IO_LABEL_MS), 1, 2);
        }
        grid->addWidget(group, row / 3, row % 3);
        ++row;
    }
    // Index 0 means no output and index n means OUTn, which gives the indices 0 to 4 that
    // OnShowWindow accepts.
    for (QComboBox* c : {m_ready, m_busy, m_end}) {
        c->addItem(GetLanguageText(IDS_NO_OUTPUT));
        for (int i = 1; i <= kOutputs; ++i)
            c->addItem(QStringLiteral("OUT%1").arg(i));
    }
    // The external start and stop inputs are fixed: only shown.
    m_start->addItem(QStringLiteral("Start"));
    m_stop->addItem(QStringLiteral("Stop"));
    for (QComboBox* c : {m_stop, m_start, m_ready, m_end, m_busy})
        c->setCurrentIndex(0);
    QDialogButtonBox* buttons = MakeOkCancel(this, [this] { OnOK(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Translation needs the finished controls, and loading needs the filled combos: setting an
    // index on an empty combo selects nothing.
    TranslateDialog(this, IDD_IO_SETTING);
    OnShowWindow();
}

QString CIOSettingDlg::FilePath()
{
    // The name is appended without a separator, so the directory has to end with one.
    return QString::fromStdString(GetAppDirectory() + "IOSetting.ini");
}

void CIOSettingDlg::OnShowWindow()
{
    const QString file = FilePath();
    const struct
    {
        const char* key;
        QComboBox* combo;
    } signals_[] = {{"ReadySignal", m_ready}, {"BusySignal", m_busy}, {"EndSignal", m_end}};
    for (const auto& s : signals_) {
        const int v = GetPrivateProfileInt(kSection, QLatin1String(s.key), 0, file);
        // A stored 3 selects OUT3; a stored 7 clears the selection, and an OK without a new choice
        // then writes -1, which loads as no selection again.
        s.combo->setCurrentIndex(v >= 0 && v <= kOutputs ? v : -1);
    }
    m_EndPulseWidth = GetPrivateProfileInt(kSection, QStringLiteral("EndPulseWidth"), 10, file);
    m_width->setText(QString::number(m_EndPulseWidth));
}

bool CIOSettingDlg::OnOK()
{
    int width = 0;
    if (!ParseNumber(m_width, width))
        return false;
    // A number out of range is corrected without a message: -5 is saved as 0 and 2000000 as
    // 1000000.
    m_EndPulseWidth = std::clamp(width, 0, kMaxWidth);
    CIniStore ini(FilePath().toStdString());
    ini.WriteInt("IOSetting", "ReadySignal", m_ready->currentIndex());
    ini.WriteInt("IOSetting", "BusySignal", m_busy->currentIndex());
    ini.WriteInt("IOSetting", "EndSignal", m_end->currentIndex());
    ini.WriteInt("IOSetting", "EndPulseWidth", m_EndPulseWidth);
    // On a failed save the dialog stays open with the entries intact, so OK can be tried again.
    if (!ini.Save()) {
        AfxMessageBox(GetLanguageText(IDS_FILE_WRITE_ERROR)
                          .arg(QString::fromStdString(ini.Path()), QString::fromStdString(ini.SaveError())),
                      MB_ICONERROR);
        return false;
    }
    accept();
    return true;
}
