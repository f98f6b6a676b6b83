/*
 * Runs an import dialog built around an embedded file chooser, with a preview and the small-circle
 * settings beside it. Picking a file stores the settings, reads the file within the preview size
 * limit and draws the result. On OK, DoModal keeps that preview object if its path and settings
 * still match, and otherwise reads the file again on a worker thread. Either way the result waits
 * in m_object until TakeObject moves it out. The numeric settings live in the edits, in clamped
 * members in the display unit, and in the Import settings, whose tolerance is in millimetres.
 */
#include "FileImportDlg.h"

#include <frame/Globals.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <view/ImportFaultText.h>

#include <AppDirectory.h>
#include <DisplayUnit.h>
#include <Import.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <LogFile.h>
#include <MessageBox.h>
#include <NumberTextQt.h>
#include <VX_ContainerEntity.h>
#include <VX_Dib.h>
#include <VX_LayerManager.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Imported bitmaps take pen 0's resolution, the pen a new object starts on.
double BitmapDpi()
{
    // The result is 0.0 when there is no active document or its pen table is empty.
    const VX_LayerManager* pens = GetActiveLayerManager();
    return pens && !pens->GetMarkParameters().empty() ? double(pens->GetMarkParameters()[0].m_dpi) : 0.0;
}

// FreeItems has to run before the reset, which destroys the container it is called on. A null
// pointer passes through unharmed, since dynamic_cast of null gives null.
void DeleteObject(std::unique_ptr<VX_Entity>& object)
{
    if (auto* c = dynamic_cast<VX_ContainerEntity*>(object.get()))
        c->FreeItems(); // members of a container that no pool owns yet
    object.reset();
}

QString Ini()
{
    return QString::fromStdString(GetAppIniFile());
}

} // namespace

CFileImportDlg::CFileImportDlg(QWidget* parent)
    : QDialog(parent), m_files(new QFileDialog(this)),
      m_showPreview(
          WithControlId(new QCheckBox(QStringLiteral("显示预览图片"), this), IDC_IMPORT_SHOW_PREVIEW)),
      m_centre(WithControlId(new QCheckBox(QStringLiteral("放置到中心"), this), IDC_IMPORT_CENTRE)),
      m_circlesToDots(
          WithControlId(new QCheckBox(QStringLiteral("转化小圆为点"), this), IDC_IMPORT_CIRCLES_TO_DOTS)),
      m_tolerance(WithControlId(new QLineEdit(this), IDC_IMPORT_TOLERANCE)),
      m_maxTime(WithControlId(new QLineEdit(this), IDC_IMPORT_MAX_TIME)),
      m_minTime(WithControlId(new QLineEdit(this), IDC_IMPORT_MIN_TIME)),
      m_previewArea(WithControlId(new QLabel(this), IDC_IMPORT_PREVIEW_AREA))
{
    setWindowTitle(QStringLiteral("导入"));
    // Qt::Widget turns the file dialog from a window of its own into a child that the layout can
    // place. This needs Qt's own dialog, because a native one cannot be embedded.
    m_files->setWindowFlags(Qt::Widget);
    m_files->setOption(QFileDialog::DontUseNativeDialog, true);
    m_files->setFileMode(QFileDialog::ExistingFile);
    m_files->setAcceptMode(QFileDialog::AcceptOpen);
    m_files->setNameFilter(QString());
    m_files->setNameFilters(Import::GetFilterString().split(";;"));
    m_files->setSizeGripEnabled(false);

    m_previewArea->setFixedSize(200, 200);
    m_previewArea->setFrameShape(QFrame::Box);
    m_showPreview->setChecked(true);
    m_centre->setChecked(true);
    m_circlesToDots->setChecked(true);

    // The stored tolerance is in millimetres and the edit shows the display unit, so it is
    // converted here and converted back in ApplySettings.
    const Import::EllipseToDot s = Import::GetEllipseToDot();
    m_circlesToDots->setChecked(s.m_enabled);
    m_toleranceValue = ClampTolerance(MmToOthers(s.m_tolerance));
    m_maxValue = s.m_maxOnTime;
    m_minValue = s.m_minOnTime;
    m_tolerance->setText(FormatFixedQ(m_toleranceValue, 4));
    m_maxTime->setText(QString::number(m_maxValue));
    m_minTime->setText(QString::number(m_minValue));

    auto* options = new QGridLayout;
    options->addWidget(m_previewArea, 0, 0, 1, 3);
    options->addWidget(m_showPreview, 1, 0, 1, 3);
    options->addWidget(m_centre, 2, 0, 1, 3);
    options->addWidget(m_circlesToDots, 3, 0, 1, 3);
    options->addWidget(WithControlId(new QLabel(QStringLiteral("误差："), this), IDC_IMPORT_TOLERANCE_LABEL),
                       4, 0);
    options->addWidget(m_tolerance, 4, 1);
    auto* unit = WithControlId(new QLabel(QStringLiteral("mm"), this), IDC_IMPORT_UNIT);
    unit->setProperty("unitLabel", true);
    options->addWidget(unit, 4, 2);
    options->addWidget(WithControlId(new QLabel(QStringLiteral("最大:"), this), IDC_IMPORT_MAX_LABEL), 5, 0);
    options->addWidget(m_maxTime, 5, 1);
    options->addWidget(WithControlId(new QLabel(QStringLiteral("最小:"), this), IDC_IMPORT_MIN_LABEL), 6, 0);
    options->addWidget(m_minTime, 6, 1);
    options->addWidget(WithControlId(new QLabel(QStringLiteral("us"), this), IDC_IMPORT_TIME_UNIT), 5, 2);
    options->setRowStretch(7, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_files, 1);
    layout->addLayout(options);

    connect(m_files, &QFileDialog::currentChanged, this, [this](const QString& p) { OnFileNameChange(p); });
    // The embedded chooser's own Open and Cancel buttons end the whole dialog. The path is taken
    // before accept() because DoModal reads m_path as soon as exec() returns.
    connect(m_files, &QFileDialog::accepted, this, [this] {
        const QStringList chosen = m_files->selectedFiles();
        m_path = chosen.isEmpty() ? QString() : chosen.front();
        accept();
    });
    connect(m_files, &QFileDialog::rejected, this, &QDialog::reject);
    connect(m_showPreview, &QCheckBox::toggled, this, [this] { OnPreviewToggled(); });
    // The three edits are corrected once editing ends, not at each key, so a half-typed number is
    // left alone. The two times are clamped against each other's last accepted value.
    connect(m_tolerance, &QLineEdit::editingFinished, this, [this] {
        m_toleranceValue = ClampTolerance(AtoF(m_tolerance->text()));
        m_tolerance->setText(FormatFixedQ(m_toleranceValue, 4));
    });
    connect(m_maxTime, &QLineEdit::editingFinished, this, [this] {
        m_maxValue = ClampMaxTime(m_maxTime->text().toLongLong(), m_minValue);
        m_maxTime->setText(QString::number(m_maxValue));
    });
    connect(m_minTime, &QLineEdit::editingFinished, this, [this] {
        m_minValue = ClampMinTime(m_minTime->text().toLongLong(), m_maxValue);
        m_minTime->setText(QString::number(m_minValue));
    });
    TranslateDialog(this, IDD_FILE_IMPORT);
    TranslateUnitText(this, IDD_FILE_IMPORT, 0, GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
    resize(900, 520);
}

// Frees an object that nobody claimed; after TakeObject the pointer is null and nothing happens.
CFileImportDlg::~CFileImportDlg()
{
    DeleteObject(m_object);
}

double CFileImportDlg::ClampTolerance(double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends at the
    // lower bound.
    if (!(value >= 1e-5))
        return 1e-5;
    return std::min(value, 100000.0);
}

// The comparison is made in long long, so a negative entry is not turned into a huge unsigned
// value. With a minimum of 8, an entry of 5 gives 8 and 250000 gives 100000; text that is no
// number arrives as 0 and gives the minimum.
unsigned CFileImportDlg::ClampMaxTime(long long value, unsigned minimum)
{
    if (value < static_cast<long long>(minimum))
        return minimum;
    return static_cast<unsigned>(std::min(value, 100000LL));
}

// Keeps the result from 1 up to the current maximum; text that is no number arrives as 0 and
// becomes 1.
unsigned CFileImportDlg::ClampMinTime(long long value, unsigned maximum)
{
    if (value <= 0)
        return 1;
    if (value > static_cast<long long>(maximum))
        return maximum;
    return static_cast<unsigned>(value);
}

// Reads the edits again, because editingFinished may not have fired for the last change. The order
// matters: the maximum is clamped against the previous minimum, then the minimum against the new
// maximum. With a stored minimum of 1 and the texts 5 (maximum) and 8 (minimum), both end at 5.
void CFileImportDlg::ReadSettings()
{
    m_toleranceValue = ClampTolerance(AtoF(m_tolerance->text()));
    m_maxValue = ClampMaxTime(m_maxTime->text().toLongLong(), m_minValue);
    m_minValue = ClampMinTime(m_minTime->text().toLongLong(), m_maxValue);
}

// Writes to the settings held by Import, not just to this dialog, so the values remain in force
// after it closes.
void CFileImportDlg::ApplySettings()
{
    ReadSettings();
    Import::SetEllipseToDot(m_circlesToDots->isChecked(), OthersToMm(m_toleranceValue), m_maxValue,
                            m_minValue);
}

void CFileImportDlg::SelectFile(const QString& path)
{
    m_files->selectFile(path);
    // Called directly, so the preview does not depend on the chooser emitting currentChanged.
    OnFileNameChange(path);
}

void CFileImportDlg::OnFileNameChange(const QString& path)
{
    const QFileInfo info(path);
    // A folder or a missing file leaves the last preview object in place; DoModal compares
    // m_previewPath with the chosen path before using it.
    if (!info.exists() || info.isDir())
        return;
    DeleteObject(m_object);
    m_previewPath.clear();
    // The circle settings are not among the arguments of the import call, so they have to be
    // stored before the read.
    ApplySettings();
    if (m_showPreview->isChecked()) {
        // The preview reads small files only, on this thread.
        Import::FileImport r =
            Import::ImportFileByExtension(path, info.suffix(), m_centre->isChecked(), Ini(), nullptr,
                                          Import::Limits::MaxPreviewBytes, BitmapDpi());
        m_object = std::move(r.m_object);
        // The path is recorded only for a successful read. After a failed or skipped one it stays
        // empty, and OK reads the file in full.
        if (m_object)
            m_previewPath = path;
    }
    DrawPreview();
}

void CFileImportDlg::OnPreviewToggled()
{
    // Without a selection value(0) is an empty path, which OnFileNameChange ignores. Switching the
    // preview off clears the picture but keeps the object; DoModal then reads the file anew.
    if (m_showPreview->isChecked())
        OnFileNameChange(m_files->selectedFiles().value(0));
    else
        m_previewArea->clear();
}

void CFileImportDlg::DrawPreview()
{
    // Two pixels less each way leave room for the label's box frame.
    QPixmap pixmap(m_previewArea->width() - 2, m_previewArea->height() - 2);
    pixmap.fill(Qt::white);
    VX_Rect box;
    if (m_object)
        m_object->GetBox(box);
    if (m_object && box.Width() >= 0 && box.ymax >= box.ymin) {
        // Adding 1 before the floor keeps the extent at 1 or more, so a single point does not
        // divide by zero. The pixmap is 198 pixels wide, so a drawing 93 wide has extent 94 and
        // scale (198 - 10) / 94 = 2.
        const double extent = std::floor(std::max(box.Width(), box.ymax - box.ymin) + 1);
        const double scale = (std::min(pixmap.width(), pixmap.height()) - 10) / extent;
        const double cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the middle of the pixmap and points are taken relative to the box
        // centre. Their y is negated because drawing coordinates grow upwards and pixels
        // downwards.
        p.translate(pixmap.width() / 2.0, pixmap.height() / 2.0);
        if (const auto* dib = dynamic_cast<const VX_Dib*>(m_object.get())) {
            p.drawImage(QRectF((box.xmin - cx) * scale, -(box.ymax - cy) * scale, box.Width() * scale,
                               (box.ymax - box.ymin) * scale),
                        dib->GetImage());
        } else {
            VX_PolylineList paths;
            m_object->GetEntityPath(paths);
            // A pen of width 0 is cosmetic: it stays one pixel wide at any scale.
            p.setPen(QPen(Qt::black, 0));
            for (const VX_Polyline& line : paths) {
                QPolygonF poly;
                for (const VX_Point& pt : line.Points())
                    poly << QPointF((pt.x - cx) * scale, -(pt.y - cy) * scale);
                p.drawPolyline(poly);
            }
        }
    }
    m_previewArea->setPixmap(pixmap);
}

// The worker uses this function's locals by reference, so the function must not return before the
// join. The calling thread meanwhile keeps handling events, which repaints the windows and lets
// Cancel be clicked.
Import::FileImport CFileImportDlg::ReadWithProgress(QWidget* parent, const QString& path, bool placeAtCentre,
                                                    unsigned long long maxBytes)
{
    Import::ImportProgress progress;
    Import::FileImport result;
    std::atomic<bool> done{false};
    // Both values are fetched before the thread starts, since the pen table belongs to the
    // user-interface thread.
    const QString ini = Ini();
    const double dpi = BitmapDpi();
    std::thread worker([&] {
        try {
            result = Import::ImportFileByExtension(path, QFileInfo(path).suffix(), placeAtCentre, ini,
                                                   &progress, maxBytes, dpi);
        } catch (const std::exception& e) {
            // An exception leaving a thread function would end the program, so it is turned into a
            // failed result carrying its text.
            result.m_object.reset();
            result.m_reason = e.what();
            result.m_why = Import::ImportReason{};
            result.m_why.m_english = e.what();
        }
        // Set last, after the result is complete, on the failure path too; otherwise the waiting
        // loop would never end.
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QProgressDialog> dialog;
    while (!done) {
        if (!dialog && timer.elapsed() >= 500) {
            // A range of 0 to 0 shows a busy bar without a percentage.
            dialog = std::make_unique<QProgressDialog>(GetLanguageText(IDS_IMPORT_READING),
                                                       QObject::tr("Cancel"), 0, 0, parent);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(0);
            // Cancel only raises a flag; the loop goes on until the worker has returned.
            QObject::connect(dialog.get(), &QProgressDialog::canceled, [&progress] { progress.Cancel(); });
            dialog->show();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    // An object that was finished before the cancel took effect is dropped as well.
    if (progress.IsCancelled()) {
        DeleteObject(result.m_object);
        result.m_cancelled = true;
    }
    return result;
}

bool CFileImportDlg::ReportFailure(const QString& path, const Import::FileImport& result)
{
    // A cancelled read gets neither a log entry nor a message.
    if (result.m_cancelled)
        return true;
    // The operator reads the kind in the interface's language; the log keeps the reader's words.
    g_LogFile.Write("Import of %s failed: %s", path.toUtf8().constData(), result.m_reason.c_str());
    QString text = FileMessageText(IDS_FILE_CANNOT_OPEN, path);
    // A reason given as text alone (no kind) is shown as it is.
    QString why = ImportFaultText(result.m_why);
    if (why.isEmpty())
        why = QString::fromStdString(result.m_reason);
    if (!why.isEmpty())
        text += "\n" + why;
    AfxMessageBox(text);
    return true;
}

int CFileImportDlg::DoModal()
{
    const int answer = exec();
    if (answer != QDialog::Accepted) {
        DeleteObject(m_object);
        return answer;
    }
    if (m_path.isEmpty() || !QFileInfo::exists(m_path)) {
        AfxMessageBox(FileMessageText(IDS_FILE_NOT_FOUND, m_path));
        DeleteObject(m_object);
        AfxMessageBox(FileMessageText(IDS_FILE_CANNOT_OPEN, m_path));
        return QDialog::Rejected;
    }
    // The members must match the edits before they are compared with the stored settings.
    ReadSettings();
    const Import::EllipseToDot current = Import::GetEllipseToDot();
    // The tolerance is compared with a margin because it has been through text and a unit
    // conversion, which can change its last digits.
    const bool same = m_showPreview->isChecked() && m_object && m_previewPath == m_path &&
                      current.m_enabled == m_circlesToDots->isChecked() &&
                      std::abs(current.m_tolerance - OthersToMm(m_toleranceValue)) <= 1e-5 &&
                      current.m_maxOnTime == m_maxValue && current.m_minOnTime == m_minValue;
    if (same) {
        // The centre box may have been ticked after the preview was read, so the object is moved
        // now. A box from 10 to 30 in x and 0 to 10 in y has its centre at (20, 5) and moves by
        // (-20, -5).
        if (m_centre->isChecked()) {
            VX_Rect box;
            m_object->GetBox(box);
            const double cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
            if (std::abs(cx) > 1e-8 || std::abs(cy) > 1e-8)
                m_object->Move(-cx, -cy, 0.0);
        }
    } else {
        // The preview object is freed before the full read, so the two are not held in memory
        // together.
        DeleteObject(m_object);
        ApplySettings();
        Import::FileImport r =
            ReadWithProgress(this, m_path, m_centre->isChecked(), Import::Limits::MaxFileBytes);
        m_object = std::move(r.m_object);
        if (!m_object) {
            ReportFailure(m_path, r);
            return QDialog::Rejected;
        }
    }
    return QDialog::Accepted;
}

// Hands over ownership and leaves m_object null; a second call returns null.
std::unique_ptr<VX_Entity> CFileImportDlg::TakeObject()
{
    return std::move(m_object);
}

QString CFileImportDlg::GetFileName() const
{
    return QFileInfo(m_path).fileName();
}
