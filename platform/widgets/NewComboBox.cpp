/*
 * Keeps an editable font list whose face kind, preview text and current text all feed
 * UpdatePreview, the one place that composes the tooltip.
 */
#include "NewComboBox.h"

#include <QFont>

CNewComboBox::CNewComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentTextChanged, this, [this] { UpdatePreview(); });
}

void CNewComboBox::SetFontType(eFontType type)
{
    m_type = type;
    // Only items already in the list get a font here, so the list has to be filled before this
    // call.
    for (int i = 0; i < count(); ++i) {
        if (m_type == FONT_TRUETYPE) {
            QFont f = font();
            f.setFamilies({itemText(i)});
            setItemData(i, f, Qt::FontRole);
        } else {
            setItemData(i, QVariant(), Qt::FontRole);
        }
    }
    UpdatePreview();
}

void CNewComboBox::SetPreviewText(const QString& text)
{
    m_preview = text;
    UpdatePreview();
}

void CNewComboBox::UpdatePreview()
{
    if (m_preview.isEmpty()) {
        setToolTip(QString());
        return;
    }
    // Rich text so that the tip shows the face; the content is escaped.
    const QString body = m_preview.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The two-argument arg() fills both places in one pass, so a "%1" within the preview text
    // stays as typed.
    if (m_type == FONT_TRUETYPE)
        setToolTip(QStringLiteral("<span style=\"font-family:'%1'; font-size:16pt\">%2</span>")
                       .arg(currentText().toHtmlEscaped(), body));
    else
        setToolTip(QStringLiteral("<span>%1</span>").arg(body));
}
