#pragma once
// The bar-code page's two modal dialogs, both on the selection of the active document.
// CBarcodeExtPropDlg (277, "条码扩展属性"): the options of the first selected code's family
// (check digit; PDF417 rows, columns and error level; QR version and error level; DataMatrix
// mode and size), only that family's group enabled; OK refuses options the code cannot be
// encoded with (the encoder's reason) and otherwise gives them to every selected code.
// CBarcodeMarkModeDlg (351, "条码标刻方式"): whether a two-dimensional code is marked module by
// module, and how: dots, rectangles or ellipses, order, spacing, margin, laser-on time and
// circle segments, each checked against its range (disabled fields too). UI thread only.

#include <VX_Barcode.h>

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class CBarcodeExtPropDlg : public QDialog
{
public:
    explicit CBarcodeExtPropDlg(QWidget* parent = nullptr);

    /// Takes the first selected code's property object and shows its family's group.
    void LoadFromBarcode();
    /// Checks and applies; the dialog stays open on a bad value or a refused code.
    void accept() override;

    void EnableOneDGroup(bool on);
    void EnablePdf417Group(bool on);
    void EnableDataMatrixGroup(bool on);
    void EnableQrGroup(bool on);

    QComboBox* QrVersionCombo() const { return m_qrVersion; }
    const VX_VariableBarcode* Property() const { return m_property.get(); }

    int m_CheckDigit = 0;
    int m_Pdf417Columns = 3;
    int m_Pdf417Rows = 3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_qrVersion = nullptr; ///< child widgets, owned by the dialog
    QComboBox* m_qrLevel = nullptr;
    QComboBox* m_dmSize = nullptr;
    QComboBox* m_dmMode = nullptr;
    QComboBox* m_pdfLevel = nullptr;
    QCheckBox* m_checkDigit = nullptr;
    QLineEdit* m_columns = nullptr;
    QLineEdit* m_rows = nullptr;
    QGroupBox* m_group1D = nullptr;
    QGroupBox* m_groupPdf = nullptr;
    QGroupBox* m_groupDm = nullptr;
    QGroupBox* m_groupQr = nullptr;
    std::unique_ptr<VX_VariableBarcode> m_property;
};

class CBarcodeMarkModeDlg : public QDialog
{
public:
    explicit CBarcodeMarkModeDlg(QWidget* parent = nullptr);

    void FillCombos();
    void LoadFromBarcode();
    /// Dots use the laser-on time and the dot spacing, ellipses the circle segments.
    void EnableByShape(int shape);
    void OnSelchangeShape();
    /// Checks the four ranges in order and gives the record to the selected codes.
    void accept() override;

    int m_ModuleMarking = 0;
    int m_Shape = 0;
    int m_JumpOrder = 0;
    double m_DotSpacing = 0.05;
    double m_Margin = 0.05;
    int m_LaserOnTime = 10;
    int m_CircleSegments = 0;
    tagLogBarMarkType m_Record;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool DoDataExchange(bool save);
    QString CaptionText(unsigned id) const;

    QCheckBox* m_byModule = nullptr; ///< child widgets, owned by the dialog
    QComboBox* m_shape = nullptr;
    QComboBox* m_jump = nullptr;
    QLineEdit* m_dotSpacing = nullptr;
    QLineEdit* m_margin = nullptr;
    QLineEdit* m_laserOn = nullptr;
    QLineEdit* m_segments = nullptr;
};
