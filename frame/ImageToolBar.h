#pragma once
// A tool bar whose buttons show true-colour images in three looks made from one image strip:
// hot (hovered) as drawn, normal lightened a little, disabled grey and lightened further.
// Pixels of the mask colour are transparent; a strip with alpha keeps its alpha in every look,
// so anti-aliased edges blend with any bar background. User-interface thread only.

#include <QIcon>
#include <QToolBar>

#include <cstdint>
#include <vector>

class CImageToolBar : public QToolBar
{
public:
    /// The three looks of one strip as the buttons show them: filtered, with the strip's alpha
    /// (or the mask colour cut out), 32-bit ARGB.
    struct Looks
    {
        QImage normal, hot, disabled;
        int size = 0; ///< the side of one button's square
    };

    explicit CImageToolBar(QWidget* parent = nullptr);

    /// The looks of a strip of square images; none for an empty strip.
    static Looks MakeLooks(const QImage& strip, std::uint32_t maskRgb);
    /// Gives the command buttons (in order, separators skipped) their images from the looks of
    /// one or more sizes (the first decides how many buttons get one).
    void LoadLooks(const std::vector<Looks>& sizes);

    /// Gives the command buttons (in order, separators skipped) their images from the strip of
    /// square images; a second strip of another size, when given, adds its looks to the same
    /// icons. A strip that cannot be filtered keeps the unfiltered look.
    void LoadTrueColorImages(const QImage& strip, std::uint32_t maskRgb, const QImage& largeStrip = QImage());
    /// The icon of button index (separators not counted); null when there is none.
    QIcon ButtonIcon(int index) const;

    /// The three looks of the strip, as the filter chains make them.
    static QImage HotImage(const QImage& strip);
    static QImage NormalImage(const QImage& strip, std::uint32_t maskRgb);
    static QImage DisabledImage(const QImage& strip, std::uint32_t maskRgb);

private:
    std::vector<QIcon> m_icons;
};
