#pragma once
// CFileImportDlg: the import file chooser with its preview and import settings (dialog 293):
// show preview, place at centre, small circles to points with their tolerance and on-times.
// OK reads the chosen file (on a worker thread, with a progress dialog after 0.5 s that can
// cancel) unless the preview already holds it with the same settings; the caller takes the
// object. User-interface thread.

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class VX_Entity;

namespace Import {
struct FileImport;
}

class CFileImportDlg : public QDialog
{
public:
    explicit CFileImportDlg(QWidget* parent = nullptr);
    ~CFileImportDlg() override;

    /// Runs the dialog; QDialog::Accepted with an object (TakeObject) or Rejected.
    int DoModal();
    std::unique_ptr<VX_Entity> TakeObject();
    /// The chosen file's name with its extension, without the folder.
    QString GetFileName() const;
    /// Chooses the file as if clicked (tests).
    void SelectFile(const QString& path);

    // The clamps of the settings edits.
    static double ClampTolerance(double value);
    static unsigned ClampMaxTime(long long value, unsigned minimum);
    static unsigned ClampMinTime(long long value, unsigned maximum);

    /// Reads a file on a worker thread; after 0.5 s a progress dialog with Cancel appears.
    static Import::FileImport ReadWithProgress(QWidget* parent, const QString& path, bool placeAtCentre,
                                               unsigned long long maxBytes);

private:
    void OnFileNameChange(const QString& path);
    void OnPreviewToggled();
    void ApplySettings();
    void ReadSettings();
    void DrawPreview();
    bool ReportFailure(const QString& path, const Import::FileImport& result);

    QFileDialog* m_files;
    QCheckBox* m_showPreview;
    QCheckBox* m_centre;
    QCheckBox* m_circlesToDots;
    QLineEdit* m_tolerance;
    QLineEdit* m_maxTime;
    QLineEdit* m_minTime;
    QLabel* m_previewArea;

    double m_toleranceValue = 0.1; ///< display unit
    unsigned m_maxValue = 10;
    unsigned m_minValue = 1;
    QString m_path;
    QString m_previewPath;
    std::unique_ptr<VX_Entity> m_object;
};
