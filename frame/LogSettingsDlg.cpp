/*
 * Shows the log settings for editing: on or off, folder, a tick list of events and an optional
 * line limit. The widgets hold the only copy of the values: Load fills them and the getters read
 * them directly. Cancel does not restore what Load put in, so the caller should read the getters
 * only after the dialog was accepted.
 */
#include "LogSettingsDlg.h"

#include <resources/FrameIds.h>

#include <LanguageText.h>
#include <LanguageUi.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Shown in the limit field when Load is given no limit, so ticking the box starts from a usable
// number.
constexpr unsigned kDefaultShownLimit = 100;

} // namespace

CLogSettingsDlg::CLogSettingsDlg(QWidget* parent)
    : QDialog(parent), m_enable(WithControlId(new QCheckBox(QStringLiteral("启用"), this), IDC_LOG_ENABLE)),
      m_folder(WithControlId(new QLineEdit(this), IDC_LOG_FOLDER)),
      m_browse(WithControlId(new QPushButton(QStringLiteral("浏览..."), this), IDC_LOG_BROWSE)),
      m_events(WithControlId(new QListWidget(this), IDC_LOG_EVENTS)),
      m_limitEnable(WithControlId(new QCheckBox(QStringLiteral("启用行数限制"), this), IDC_LOG_LIMIT_ENABLE)),
      m_limit(WithControlId(new QLineEdit(this), IDC_LOG_LIMIT))
{
    setWindowTitle(QStringLiteral("日志设定"));
    // The upper bound is the largest int, so accepted text also fits the unsigned value LineLimit
    // returns.
    m_limit->setValidator(new QIntValidator(0, 2147483647, m_limit));
    auto* buttons = new QDialogButtonBox(this);
    WithControlId(buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole), IDC_OK);
    WithControlId(buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole), IDC_CANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_enable, 0, 0, 1, 3);
    grid->addWidget(WithControlId(new QLabel(QStringLiteral("日志文件夹"), this), IDC_LOG_FOLDER_LABEL), 1,
                    0);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    grid->addWidget(WithControlId(new QLabel(QStringLiteral("日志记录事件"), this), IDC_LOG_EVENTS_LABEL), 2,
                    0, 1, 3);
    grid->addWidget(m_events, 3, 0, 1, 3);
    grid->addWidget(m_limitEnable, 4, 0, 1, 3);
    grid->addWidget(WithControlId(new QLabel(QStringLiteral("最大行数"), this), IDC_LOG_LIMIT_LABEL), 5, 0);
    grid->addWidget(m_limit, 5, 1, 1, 2);
    grid->addWidget(buttons, 6, 0, 1, 3);

    connect(m_enable, &QCheckBox::toggled, this, [this] { updateEnables(); });
    connect(m_limitEnable, &QCheckBox::toggled, this, [this] { updateEnables(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { browse(); });
    TranslateDialog(this, IDD_LOG_SETTINGS);
}

void CLogSettingsDlg::Load(int enabled, const QString& folder, const std::vector<int>& switches,
                           const QStringList& labels, unsigned lineLimit)
{
    m_enable->setChecked(enabled != 0);
    m_folder->setText(folder);
    // A limit of 0 stands for no limit. Load with 0 unticks the box and shows 100, yet LineLimit
    // returns 0 until the box is ticked and then 100.
    m_limitEnable->setChecked(lineLimit != 0);
    m_limit->setText(QString::number(lineLimit != 0 ? lineLimit : kDefaultShownLimit));
    m_events->clear();
    for (std::size_t i = 0; i < switches.size(); ++i) {
        // Passing the list as parent appends the item. A switch without a label still gets a row,
        // so row i stays switch i; surplus labels are ignored.
        auto* item = new QListWidgetItem(i < static_cast<std::size_t>(labels.size())
                                             ? labels[static_cast<qsizetype>(i)]
                                             : QStringLiteral("null"),
                                         m_events);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(switches[i] ? Qt::Checked : Qt::Unchecked);
    }
    // Needed because toggled fires only when a box changes, and Load may set the state it already
    // has.
    updateEnables();
}

int CLogSettingsDlg::Enabled() const
{
    return m_enable->isChecked() ? 1 : 0;
}

QString CLogSettingsDlg::Folder() const
{
    return m_folder->text();
}

// Returns 1 or 0 for each row in the order given to Load, so a caller can match them by index.
std::vector<int> CLogSettingsDlg::Switches() const
{
    std::vector<int> out;
    for (int i = 0; i < m_events->count(); ++i)
        out.push_back(m_events->item(i)->checkState() == Qt::Checked ? 1 : 0);
    return out;
}

unsigned CLogSettingsDlg::LineLimit() const
{
    // An empty field converts to 0, which again means no limit.
    return m_limitEnable->isChecked() ? m_limit->text().toUInt() : 0;
}

// The limit field follows its own box, while the folder field and its button follow the main one.
// The event list stays usable in either state.
void CLogSettingsDlg::updateEnables()
{
    m_limit->setEnabled(m_limitEnable->isChecked());
    m_folder->setEnabled(m_enable->isChecked());
    m_browse->setEnabled(m_enable->isChecked());
}

void CLogSettingsDlg::browse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, GetLanguageText(IDS_SELECT_FOLDER),
                                                             m_folder->text(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder + QLatin1Char('/')));
}
