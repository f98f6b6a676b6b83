#pragma once
// The label-printer settings (352): printing on or off, copies, the printer, its type (Zebra or
// Argox PPLB) and the PPLB bar-code type, text shape, text angle and TrueType use, kept in the
// profile section "CurrentSettings". Nothing else reads them yet. User-interface thread only.

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

class CPrinterSettingsDlg : public QDialog
{
public:
    /// The installed printers' names (Qt's printer list); tests give their own.
    using PrinterList = std::function<QStringList()>;
    static PrinterList SetPrinterList(PrinterList list);

    explicit CPrinterSettingsDlg(QWidget* parent = nullptr);
    /// Reads the profile into the controls; the stored printer when installed, else the first.
    void OnShowWindow();
    /// The text-shape combo only without TrueType.
    void OnUseTrueType();
    /// Writes the profile and closes; false (the dialog stays) for copies outside 1 .. 9999.
    bool OnOK();

    QCheckBox* m_enable = nullptr;
    QLineEdit* m_pages = nullptr;
    QComboBox* m_printer = nullptr;
    QComboBox *m_type = nullptr, *m_weight = nullptr, *m_shape = nullptr, *m_angle = nullptr,
              *m_barType = nullptr;
    QCheckBox* m_trueType = nullptr;
};
