/*
 * Shows a combo box of pictures without text, in which each item carries an id and its icon under
 * two user roles. AddIcon fills both roles, the delegate paints the icon in the open list, and
 * paintEvent paints it in the closed box through the same PaintIcon. Callers deal in ids, which
 * GetSelectedIconId and SelectIconId translate from and to list positions.
 */
#include "SmallIconComboBox.h"

#include <QPainter>
#include <QPixmap>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// The item owns its icon through its data: removing the item releases the icon with it.
constexpr int kIconIdRole = Qt::UserRole;
constexpr int kIconRole = Qt::UserRole + 1;

QIcon ItemIcon(const QModelIndex& index)
{
    const QVariant value = index.data(kIconRole);
    return value.isValid() ? value.value<QIcon>() : QIcon();
}

void PaintIcon(QPainter* painter, const QIcon& icon, const QRect& itemRect)
{
    if (icon.isNull())
        return;
    // The one-pixel offset centres the icon in an item: 1 + 24 + 1 gives the item height of 26.
    const QRect target(itemRect.left() + 1, itemRect.top() + 1, CSmallIconComboBox::kIconSize,
                       CSmallIconComboBox::kIconSize);
    icon.paint(painter, target);
}

class CIconItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // The base paint is not called, so the style adds no text, check mark or focus frame to
        // the item.
        painter->fillRect(option.rect,
                          selected ? option.palette.color(QPalette::Highlight) : QColor(Qt::white));
        PaintIcon(painter, ItemIcon(index), option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), CSmallIconComboBox::kItemHeight};
    }
};

} // namespace

CSmallIconComboBox::CSmallIconComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new CIconItemDelegate(this));
    setIconSize(QSize(kIconSize, kIconSize));
    setFixedHeight(kItemHeight);
}

CSmallIconComboBox::~CSmallIconComboBox() = default;

QIcon CSmallIconComboBox::LoadIcon(unsigned resourceId) const
{
    QPixmap pixmap(QStringLiteral(":/icons/%1.png").arg(resourceId));
    if (pixmap.isNull())
        return {};
    // The aspect ratio is given up for a uniform size: a 32 x 16 picture is stretched to 24 x 24.
    if (pixmap.size() != QSize(kIconSize, kIconSize))
        pixmap = pixmap.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QIcon(pixmap);
}

int CSmallIconComboBox::AddIcon(unsigned iconId)
{
    // The picture is looked up by the low 16 bits, while the item keeps the whole id: 65767 loads
    // 231.png but is found again only as 65767.
    const QIcon icon = LoadIcon(iconId & 0xFFFFu);
    if (icon.isNull())
        return -1;
    addItem(QString());
    const int index = count() - 1;
    // Stored as int, the type SelectIconId searches with.
    setItemData(index, static_cast<int>(iconId), kIconIdRole);
    setItemData(index, icon, kIconRole);
    return index;
}

int CSmallIconComboBox::GetSelectedIconId() const
{
    const int index = currentIndex();
    if (index < 0)
        return 0;
    return itemData(index, kIconIdRole).toInt();
}

int CSmallIconComboBox::SelectIconId(int iconId)
{
    const int index = findData(iconId, kIconIdRole, Qt::MatchExactly);
    if (index < 0)
        return -1;
    setCurrentIndex(index);
    return currentIndex();
}

void CSmallIconComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentIcon = QIcon();
    option.currentText.clear();
    // This draws the frame and arrow only; the label is left out because the icon is painted
    // separately below.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A field lower than an item gives a negative offset: with height 20 the item rectangle starts
    // 3 pixels above the field, which keeps the icon centred.
    const int top = field.top() + (field.height() - kItemHeight) / 2;
    PaintIcon(&painter, ItemIcon(model()->index(currentIndex(), modelColumn(), rootModelIndex())),
              QRect(field.left(), top, field.width(), kItemHeight));
}

// When loading, an id that no item has leaves the selection as it was; a null combo leaves iconId
// untouched.
void DDX_IconCombo(bool saving, CSmallIconComboBox* combo, int& iconId)
{
    if (!combo)
        return;
    if (saving)
        iconId = combo->GetSelectedIconId();
    else
        combo->SelectIconId(iconId);
}
