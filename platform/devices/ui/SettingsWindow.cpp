/*
 * Builds and runs the dialog that edits one settings value. The lister in SettingsForm.h first
 * fills m_fields, Build then arranges those edits under section headings, and Run shows the window
 * or passes it to the answerer. OK goes through OnOK to m_commit, which reads the edits, checks
 * them and stores the value. The text of a field's edit is its value throughout, even where a list
 * of choices stands in front of it.
 */
#include "SettingsWindow.h"

#include "DeviceFieldTexts.h"
#include "SettingsForm.h"

#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The shared string "please enter a number" of the program's string table.
constexpr unsigned kEnterNumberText = 63410;
// The button ids stay below 1000, where Build starts counting for groups and fields.
constexpr unsigned kOkControl = 1;
constexpr unsigned kCancelControl = 2;
constexpr double kMmPerInch = 25.4;

// A static inside the function is created on first use, so no start-up order between source files
// matters.
DeviceWindows::Answerer& CurrentAnswerer()
{
    static DeviceWindows::Answerer answerer;
    return answerer;
}

} // namespace

// Only unit 1 converts; any other value leaves millimetres. With unit 1, 50.8 mm shows as 2, and
// SettingsLengthFromUnit turns 2 back into 50.8.
double SettingsLengthToUnit(double mm, int unit)
{
    return unit == 1 ? mm / kMmPerInch : mm;
}

double SettingsLengthFromUnit(double value, int unit)
{
    return unit == 1 ? value * kMmPerInch : value;
}

// Twelve significant digits without trailing zeros: 10.0 gives "10", one third gives
// "0.333333333333". The text can thus be rounded, which is why the collector skips a field whose
// text still equals what was shown.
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

// The lister and the collector both ask this, so their field counts stay in step; the answer must
// not change while the window is open.
bool CSettingsWindow::Shows(const char* section) const
{
    return m_sections.isEmpty() || m_sections.contains(QLatin1String(section));
}

bool CSettingsWindow::IsLength(const char* section, const char* key) const
{
    return m_lengths.contains(QStringLiteral("%1/%2").arg(QLatin1String(section), QLatin1String(key)));
}

// For a field with choices this is the hidden edit. Setting its text changes what OK reads but
// does not move the list's selection.
QLineEdit* CSettingsWindow::FieldEdit(const QString& sectionKey) const
{
    for (const Field& f : m_fields)
        if (f.section + QLatin1Char('/') + f.key == sectionKey)
            return f.edit;
    return nullptr;
}

// Call it once, after the lister has run, since it sets the dialog's own layout and works on the
// edits already in m_fields.
void CSettingsWindow::Build()
{
    // The texts of the fields join the default table here, so a window shows them whatever
    // set the table up before.
    AddDefaultLanguageTexts(DeviceFieldDefaultTexts());
    // Has no parent yet; the scroll area takes ownership in setWidget.
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    // One group per section, in the order the sections first appear; a value may list the
    // fields of two sections alternately.
    std::vector<std::pair<QString, QFormLayout*>> groups;
    // Groups and edits share one counter: a first group gets 1000, its two fields 1001 and 1002,
    // the next group 1003. Adding or moving a field in Exchange therefore shifts the ids after it.
    unsigned controlId = 1000;
    const QString unitText = m_unit == 1 ? QStringLiteral("inch") : QStringLiteral("mm");
    QWidget* first = nullptr;
    for (Field& f : m_fields) {
        auto it =
            std::find_if(groups.begin(), groups.end(), [&f](const auto& g) { return g.first == f.section; });
        if (it == groups.end()) {
            const unsigned title = DeviceSectionTextId(f.section);
            auto* group =
                WithControlId(new QGroupBox(title ? GetLanguageText(title) : f.section, inner), controlId++);
            column->addWidget(group);
            groups.emplace_back(f.section, new QFormLayout(group));
            // Fetched anew because emplace_back may move the vector's storage and invalidate the
            // old iterator.
            it = groups.end() - 1;
        }
        const QString sectionKey = f.section + QLatin1Char('/') + f.key;
        f.edit->setObjectName(sectionKey);
        f.edit->setProperty("controlId", controlId++);
        const DeviceFieldText* text = FindDeviceFieldText(f.section, f.key);
        // Falls back to the key both when the field has no entry and when its string is empty.
        QString label = text ? GetLanguageText(text->label) : f.key;
        if (label.isEmpty())
            label = f.key;
        // Kept before the unit is added, because the error messages put their own words after the
        // label.
        f.label = label;
        const QString unit = f.length ? unitText : text ? QString::fromUtf8(text->unit) : QString();
        if (!unit.isEmpty())
            label = QStringLiteral("%1 (%2)").arg(label, unit);
        QWidget* shown = f.edit;
        if (text && text->choiceCount > 0)
            shown = f.choices = ChoiceBox(f, *text);
        // The ini key, for whoever edits the file itself.
        shown->setToolTip(sectionKey);
        auto* caption = new QLabel(label, inner);
        caption->setToolTip(sectionKey);
        caption->setBuddy(shown);
        it->second->addRow(caption, shown);
        if (!first)
            first = shown;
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
    // Goes to OnOK rather than straight to accept, so that a refused value leaves the window open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // Must follow the creation of all widgets and precede the width calculation below, as
    // translated labels can be wider.
    TranslateDialog(this, m_dialogId);
    // As wide as its widest row in this language: no field is cut off behind a scroll bar.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(inner->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
    resize(std::max(460, minimumSizeHint().width()), 560);
    // The window opens on its first field.
    if (first)
        first->setFocus();
}

// Each item carries its value as data, and its text id is firstChoice plus that value: with
// firstChoice 500, value 2 shows string 502.
QComboBox* CSettingsWindow::ChoiceBox(Field& f, const DeviceFieldText& text)
{
    // The edit stays the field's value (hidden); the list writes the chosen value into it.
    auto* box = new QComboBox(this);
    for (int i = 0; i < text.choiceCount; ++i)
        box->addItem(GetLanguageText(text.firstChoice + static_cast<unsigned>(i)), i);
    bool number = false;
    const int value = f.edit->text().trimmed().toInt(&number);
    int index = box->findData(value);
    if (index < 0) {
        // A value of no name (a hand-edited file) is shown as it is and kept unless changed.
        box->addItem(f.edit->text(), number ? QVariant(value) : QVariant());
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    f.edit->hide();
    QLineEdit* edit = f.edit;
    // Connected after the first selection is set, so opening the window never rewrites the edit.
    // Picking another choice and then the first one again restores the starting text, which counts
    // as unchanged.
    connect(box, &QComboBox::currentIndexChanged, edit, [edit, box](int i) {
        const QVariant v = box->itemData(i);
        if (v.isValid())
            edit->setText(QString::number(v.toInt()));
    });
    return box;
}

bool CSettingsWindow::OnOK()
{
    QString error;
    if (!m_commit || !m_commit(&error)) {
        // A message ending in ": " is the commit function's sign that a text was no number; it
        // holds only the label, and the request is added here. Range messages arrive complete.
        if (error.endsWith(QLatin1String(": ")))
            error += GetLanguageText(kEnterNumberText);
        AfxMessageBox(error, MB_ICONWARNING);
        return false;
    }
    accept();
    return true;
}

namespace DeviceWindows {

// Hands back the previous answerer so that a caller can put it back afterwards.
Answerer SetAnswerer(Answerer answerer)
{
    Answerer old = std::move(CurrentAnswerer());
    CurrentAnswerer() = std::move(answerer);
    return old;
}

int Run(CSettingsWindow& window)
{
    // An answerer that returns without accepting the window thus counts as Cancel.
    window.setResult(QDialog::Rejected);
    if (CurrentAnswerer())
        CurrentAnswerer()(window);
    else
        window.exec();
    return window.result() == QDialog::Accepted ? 1 : 0;
}

} // namespace DeviceWindows
