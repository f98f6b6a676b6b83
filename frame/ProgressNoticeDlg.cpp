/*
 * Shows one centred, read-only line in a frameless dialog; the text field itself stores the
 * message.
 */
#include "ProgressNoticeDlg.h"

#include <resources/Resource.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

CProgressNoticeDlg::CProgressNoticeDlg(QWidget* parent) : QDialog(parent), m_text(new QLineEdit(this))
{
    setProperty("dialogId", IDD_PROGRESS_NOTICE);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_text->setProperty("controlId", IDC_NOTICE_TEXT);
    m_text->setReadOnly(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

void CProgressNoticeDlg::SetMessage(const QString& text)
{
    m_text->setText(text);
    // repaint() does not wait for the event loop, so the text can appear while the caller keeps
    // the thread busy.
    repaint();
}

QString CProgressNoticeDlg::Message() const
{
    return m_text->text();
}
