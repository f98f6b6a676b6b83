#pragma once
// A tool bar whose buttons show true-colour images in three looks made from one image strip:
// hot (hovered) as drawn, normal lightened a little, disabled grey and lightened further.
// Pixels of the mask colour are transparent. User-interface thread only.

#include <QIcon>
#include <QToolBar>

#include <cstdint>
#include <vector>

class CImageToolBar : public QToolBar
{
public:
    explicit CImageToolBar(QWidget* parent = nullptr);

    /// Gives the command buttons (in order, separators skipped) their images from the strip of
    /// square images. A strip that cannot be filtered keeps the unfiltered look.
    void LoadTrueColorImages(const QImage& strip, std::uint32_t maskRgb);
    /// The icon of button index (separators not counted); null when there is none.
    QIcon ButtonIcon(int index) const;

    /// The three looks of the strip, as the filter chains make them.
    static QImage HotImage(const QImage& strip);
    static QImage NormalImage(const QImage& strip, std::uint32_t maskRgb);
    static QImage DisabledImage(const QImage& strip, std::uint32_t maskRgb);

private:
    std::vector<QIcon> m_icons;
};
