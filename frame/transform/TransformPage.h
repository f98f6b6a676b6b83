#pragma once
// CTransformPage: what the five pages of the transform dialog share: the anchor grid on the
// selection box, the coordinate rows laid out for the view plane, the number fields and their
// messages, the unit labels, the two apply buttons and the copying flag that keeps typed
// values while copies are added. A page reads every field before it changes anything.
// Owned by the dialog's tab control. User-interface thread.

#include <QWidget>

#include <utility>
#include <vector>

class CLumoraDoc;
class CLumoraView;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CTransformPage : public QWidget
{
public:
    CTransformPage(unsigned dialogId, QWidget* parent);

    unsigned DialogId() const { return m_dialogId; }
    /// Shows the two rows of the plane (XY: X and Y; XZ: X and Z; YZ: Y and Z), the
    /// horizontal axis in the first row, and hides the third. A page without rows ignores it.
    void ArrangeRowsForPlane(int plane);
    /// The plane the rows are laid out for; -1 before the first layout.
    int RowPlane() const { return m_rowPlane; }
    /// Labels the lengths in the display unit and converts the lengths shown to it.
    void ApplyUnitLabels();
    /// The page's texts in the current language.
    void Retranslate();

    /// The anchor index 0-8 as the grid shows it; -1 when none is chosen.
    int Anchor() const;
    void SetAnchor(int anchor);
    bool IsCopying() const { return m_copying; }

    virtual void OnApply() = 0;
    virtual void OnApplyToCopy() = 0;

    /// The field of an axis (0 X, 1 Y, 2 Z) and its label; null on a page without rows.
    QLineEdit* AxisEdit(int axis) const { return m_rows[axis].edit; }
    QLabel* AxisLabel(int axis) const { return m_rows[axis].label; }

    /// The axis (0 X, 1 Y, 2 Z) a plane shows horizontally and vertically.
    static int HorizontalAxis(int plane) { return plane == 2 ? 1 : 0; }
    static int VerticalAxis(int plane) { return plane == 0 ? 1 : 2; }
    /// A number as the fields show it: three decimals when that is exact, else in full.
    static QString NumberText(double value);
    /// Display-unit value rounded to three decimals, as the shown values are.
    static double Rounded(double value);

protected:
    struct Row
    {
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
        QWidget* tail = nullptr; ///< unit label or step button
    };
    /// The rows' heading and the three axis rows, in the page's body.
    void AddRows(const char* heading, unsigned headingId, const Row (&rows)[3]);
    /// The heading and three length rows in the display unit, bound to the stored values for
    /// the unit conversion.
    void AddLengthRows(const char* heading, unsigned headingId, const char* const (&names)[3],
                       const unsigned (&labels)[3], const unsigned (&edits)[3], double (&values)[3]);
    /// The three axis fields show the values.
    void ShowAxes(const double (&values)[3]);
    /// Reads the three axis fields into values; on the first field that is not a number its
    /// message and false, and values stay as they were.
    bool ReadAxes(double (&values)[3]) const;
    /// A label; unitLabel marks it for the unit relabelling.
    QLabel* Label(const QString& text, unsigned id, bool unitLabel = false);
    QLineEdit* Edit(unsigned id);
    QCheckBox* Check(const char* text, unsigned id);
    /// The anchor grid, then the two buttons; every page calls it after its own controls.
    void FinishPage();
    QVBoxLayout* Body() const { return m_body; }

    /// Reads the field as a number. On failure one message naming the label (when not quiet),
    /// the field gets the focus and false.
    bool ReadNumber(QLineEdit* edit, const QLabel* label, double& value, bool quiet = false) const;
    bool ReadInteger(QLineEdit* edit, const QLabel* label, int& value, bool quiet = false) const;

    /// The active document and view (both or none); false when either is missing.
    static bool ActiveDocView(CLumoraDoc*& doc, CLumoraView*& view);
    /// The active view's plane (0 XY when there is no view); the rows follow it.
    int FollowPlane();
    /// The page's lengths are converted when the display unit changed since they were shown.
    void FollowUnit();
    /// Stored lengths (display unit) the unit conversion rescales, with their fields.
    void AddLength(QLineEdit* edit, double* value);
    /// Writes the stored values into the fields.
    virtual void ShowValues() = 0;
    /// Called by a click on an anchor, after the grid changed.
    virtual void OnAnchorClicked(int /*anchor*/) {}

    bool m_copying = false;

private:
    unsigned m_dialogId;
    QVBoxLayout* m_body = nullptr; ///< layouts and widgets are owned by the page
    QGridLayout* m_rowGrid = nullptr;
    Row m_rows[3];
    QButtonGroup* m_anchors = nullptr;
    int m_rowPlane = -1;
    int m_shownUnit;
    std::vector<std::pair<QLineEdit*, double*>> m_lengths;
};
