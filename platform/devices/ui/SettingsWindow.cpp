#include "SettingsWindow.h"

#include "SettingsForm.h"

#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The shared string "please enter a number" of the program's string table.
constexpr unsigned kEnterNumberText = 63410;
constexpr unsigned kOkControl = 1;
constexpr unsigned kCancelControl = 2;
constexpr double kMmPerInch = 25.4;

DeviceWindows::Answerer& CurrentAnswerer()
{
    static DeviceWindows::Answerer answerer;
    return answerer;
}

} // namespace

double SettingsLengthToUnit(double mm, int unit)
{
    return unit == 1 ? mm / kMmPerInch : mm;
}

double SettingsLengthFromUnit(double value, int unit)
{
    return unit == 1 ? value * kMmPerInch : value;
}

QString SettingsNumberText(double value)
{
    return QString::number(value, 'g', 12);
}

CSettingsWindow::CSettingsWindow(unsigned dialogId, const QString& title, const QStringList& sections,
                                 const QStringList& lengths, int unit, QWidget* parent)
    : QDialog(parent), m_dialogId(dialogId), m_sections(sections), m_lengths(lengths), m_unit(unit)
{
    setWindowTitle(title);
}

bool CSettingsWindow::Shows(const char* section) const
{
    return m_sections.isEmpty() || m_sections.contains(QLatin1String(section));
}

bool CSettingsWindow::IsLength(const char* section, const char* key) const
{
    return m_lengths.contains(QStringLiteral("%1/%2").arg(QLatin1String(section), QLatin1String(key)));
}

QLineEdit* CSettingsWindow::FieldEdit(const QString& sectionKey) const
{
    for (const Field& f : m_fields)
        if (f.section + QLatin1Char('/') + f.key == sectionKey)
            return f.edit;
    return nullptr;
}

void CSettingsWindow::Build()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    // One group per section, in the order the sections first appear; a value may list the
    // fields of two sections alternately.
    std::vector<std::pair<QString, QFormLayout*>> groups;
    unsigned controlId = 1000;
    const QString unitText = m_unit == 1 ? QStringLiteral("inch") : QStringLiteral("mm");
    for (Field& f : m_fields) {
        auto it =
            std::find_if(groups.begin(), groups.end(), [&f](const auto& g) { return g.first == f.section; });
        if (it == groups.end()) {
            auto* group = WithControlId(new QGroupBox(f.section, inner), controlId++);
            column->addWidget(group);
            groups.emplace_back(f.section, new QFormLayout(group));
            it = groups.end() - 1;
        }
        f.edit->setObjectName(f.section + QLatin1Char('/') + f.key);
        f.edit->setProperty("controlId", controlId++);
        const QString label = f.length ? QStringLiteral("%1 (%2)").arg(f.key, unitText) : f.key;
        it->second->addRow(label, f.edit);
    }
    column->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)
        ->setProperty("controlId", kOkControl);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setProperty("controlId", kCancelControl);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    resize(420, 520);
    TranslateDialog(this, m_dialogId);
}

bool CSettingsWindow::OnOK()
{
    QString error;
    if (!m_commit || !m_commit(&error)) {
        if (error.endsWith(QLatin1String(": ")))
            error += GetLanguageText(kEnterNumberText);
        AfxMessageBox(error, MB_ICONWARNING);
        return false;
    }
    accept();
    return true;
}

namespace DeviceWindows {

Answerer SetAnswerer(Answerer answerer)
{
    Answerer old = std::move(CurrentAnswerer());
    CurrentAnswerer() = std::move(answerer);
    return old;
}

int Run(CSettingsWindow& window)
{
    window.setResult(QDialog::Rejected);
    if (CurrentAnswerer())
        CurrentAnswerer()(window);
    else
        window.exec();
    return window.result() == QDialog::Accepted ? 1 : 0;
}

} // namespace DeviceWindows
