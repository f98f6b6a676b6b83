/*
 * Builds the complete About window in the constructor: the text lines are gathered first and
 * joined into one label, the library table is filled from AboutLibraries, and the layout and
 * translation follow. Nothing is refreshed later, so the board line shows the state at the moment
 * the dialog was created.
 */
#include "AboutDlg.h"

#include "AboutInfo.h"
#include "AppServices.h"

#include <resources/MachineIds.h>

#include <BoardApi.h>
#include <LanguageText.h>
#include <LanguageUi.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtGlobal>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(GetLanguageText(IDS_ABOUT_TITLE));
    QStringList lines;
    lines << QStringLiteral("<b>Lumora</b> %1").arg(QLatin1String(AboutVersion()));
    lines << QStringLiteral("Build %1, %2, %3")
                 .arg(QLatin1String(AboutCommit()), QLatin1String(AboutBuildDate()),
                      QLatin1String(AboutCompiler()));
    lines << QStringLiteral("Qt %1 (built with %2)")
                 .arg(QLatin1String(qVersion()), QLatin1String(QT_VERSION_STR));
    if (GetApp().m_boardConnected) {
        char firmware[64] = {};
        // A failed read empties the string, so whatever the call may have left in the buffer is
        // not shown; the serial still appears, with nothing after "firmware".
        if (!Board::GetFPGA_FirmwareVersion(firmware, sizeof firmware))
            firmware[0] = 0;
        lines << QStringLiteral("%1, firmware %2").arg(GetApp().m_boardSerial, QString::fromLatin1(firmware));
    }
    m_text = WithControlId(new QLabel(lines.join(QStringLiteral("<br>")), this), IDC_ABOUT_TEXT);
    const auto libraries = AboutLibraries();
    // The row count is fixed here because setItem needs an existing row; the loop below then fills
    // exactly that many. The table takes ownership of the items.
    m_libraries =
        WithControlId(new QTableWidget(static_cast<int>(libraries.size()), 3, this), IDC_ABOUT_LIBRARIES);
    m_libraries->setHorizontalHeaderLabels(
        {QStringLiteral("Library"), QStringLiteral("Version"), QStringLiteral("Licence")});
    m_libraries->verticalHeader()->hide();
    m_libraries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int row = 0;
    for (const AboutLibrary& l : libraries) {
        m_libraries->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(l.name)));
        m_libraries->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(l.version)));
        m_libraries->setItem(row, 2, new QTableWidgetItem(QString::fromUtf8(l.licence)));
        ++row;
    }
    m_libraries->resizeColumnsToContents();
    m_libraries->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // 1 is the value of IDOK.
    buttons->button(QDialogButtonBox::Ok)->setProperty("controlId", 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_libraries);
    layout->addWidget(buttons);
    resize(560, 420);
    // Comes last, when all the controls exist and carry their ids.
    TranslateDialog(this, IDD_ABOUT);
}

// Returns the label's source text, so the bold and line-break tags are part of it.
QString CAboutDlg::Text() const
{
    return m_text->text();
}
