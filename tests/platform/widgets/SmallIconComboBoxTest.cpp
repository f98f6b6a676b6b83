// The icon combo box: items stand for icon ids, missing icons add nothing, items own their icons.

#include <SmallIconComboBox.h>

#include <TestApplication.h>

#include <QAbstractItemView>
#include <QIconEngine>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Checks a combo box whose items each stand for an icon id: adding returns the new index or -1,
// selecting searches by id, and DDX_IconCombo moves the id between the box and an int. One test
// counts red pixels in a grab of the widget. The last one swaps in icons whose engine counts its
// own destruction, so the count tells when an item lets its icon go.
constexpr unsigned kBlueIcon = 210; // 24 x 24 in the test resources
constexpr unsigned kRedIcon = 211;  // 16 x 16, stretched when loaded
constexpr unsigned kMissingIcon = 999;

TEST(SmallIconComboBox, AddsOnlyIconsThatExist)
{
    EnsureApplication();
    CSmallIconComboBox combo;
    EXPECT_EQ(combo.AddIcon(kBlueIcon), 0);
    EXPECT_EQ(combo.AddIcon(kMissingIcon), -1);
    // The failed add took up no index, so this icon gets 1 and not 2.
    EXPECT_EQ(combo.AddIcon(kRedIcon), 1);
    EXPECT_EQ(combo.count(), 2);

    EXPECT_EQ(combo.height(), CSmallIconComboBox::kItemHeight);
    EXPECT_EQ(combo.view()->sizeHintForRow(1), CSmallIconComboBox::kItemHeight);
}

TEST(SmallIconComboBox, SelectsAndReportsItemsByIconId)
{
    EnsureApplication();
    CSmallIconComboBox combo;
    EXPECT_EQ(combo.GetSelectedIconId(), 0);
    EXPECT_EQ(combo.SelectIconId(static_cast<int>(kBlueIcon)), -1) << "empty list";

    combo.AddIcon(kBlueIcon);
    combo.AddIcon(kRedIcon);
    // Indexes 1 and 2 now share an id, which the first-match check and the save below both need.
    combo.AddIcon(kRedIcon);
    combo.setCurrentIndex(-1);
    EXPECT_EQ(combo.GetSelectedIconId(), 0);

    EXPECT_EQ(combo.SelectIconId(static_cast<int>(kRedIcon)), 1) << "the first item with the id";
    EXPECT_EQ(combo.SelectIconId(static_cast<int>(kMissingIcon)), -1);
    EXPECT_EQ(combo.currentIndex(), 1) << "an unknown id keeps the selection";
    EXPECT_EQ(combo.GetSelectedIconId(), static_cast<int>(kRedIcon));

    int member = static_cast<int>(kBlueIcon);
    DDX_IconCombo(false, &combo, member);
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.setCurrentIndex(2);
    // Index 2 reports the same id as index 1, so the save turns member from 210 into 211.
    DDX_IconCombo(true, &combo, member);
    EXPECT_EQ(member, static_cast<int>(kRedIcon));
}

TEST(SmallIconComboBox, DrawsTheSelectedIconInItsField)
{
    EnsureApplication();
    CSmallIconComboBox combo;
    combo.resize(80, CSmallIconComboBox::kItemHeight);
    combo.AddIcon(kRedIcon);
    combo.SelectIconId(static_cast<int>(kRedIcon));
    const QImage image = combo.grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(255, 0, 0);
    // Drawn unstretched, the icon could give at most 256 red pixels, fewer than the 400 asked for.
    // The full 24 x 24 would give 576, which leaves room for edges that are not pure red.
    EXPECT_GE(red, 20 * 20) << "the 16 x 16 icon is drawn stretched to 24 x 24";
}

// An icon whose engine counts its own destruction.
class CCountingEngine : public QIconEngine
{
public:
    explicit CCountingEngine(int* destroyed) : m_destroyed(destroyed) {}
    ~CCountingEngine() override { ++*m_destroyed; }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->fillRect(rect, Qt::green);
    }
    // A clone shares the counter, so a copy of the icon that is detached and dies is counted too
    // and would upset the exact numbers below.
    QIconEngine* clone() const override { return new CCountingEngine(m_destroyed); }
    bool isNull() override { return false; }

private:
    int* m_destroyed;
};

class CCountingCombo : public CSmallIconComboBox
{
public:
    explicit CCountingCombo(int* destroyed) : m_destroyed(destroyed) {}

protected:
    QIcon LoadIcon(unsigned) const override { return QIcon(new CCountingEngine(m_destroyed)); }

private:
    int* m_destroyed;
};

TEST(SmallIconComboBox, DeletingItemsOrTheComboDestroysTheirIcons)
{
    EnsureApplication();
    int destroyed = 0;
    auto* combo = new CCountingCombo(&destroyed);
    for (unsigned id = 1; id <= 3; ++id)
        combo->AddIcon(id);
    combo->SelectIconId(2);
    combo->grab(); // painting must not keep copies alive
    EXPECT_EQ(destroyed, 0);

    // Ids 1 to 3 went in at indexes 0 to 2, so this removes id 2.
    combo->removeItem(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(combo->SelectIconId(2), -1);

    delete combo;
    EXPECT_EQ(destroyed, 3);
}

} // namespace
