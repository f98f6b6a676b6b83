#pragma once
// The enable and check state that an update handler gives one command; the frame applies it
// to the command's menu items and tool-bar buttons.

#include <QString>

class CCmdUI
{
public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}

    void Enable(bool on = true)
    {
        m_enabled = on;
        m_enableSet = true;
    }
    /// 0 unchecked, 1 checked.
    void SetCheck(int check = 1)
    {
        m_checked = check != 0;
        m_checkSet = true;
    }
    void SetText(const QString& text)
    {
        m_text = text;
        m_textSet = true;
    }

    unsigned m_nID;
    bool m_enabled = false;
    bool m_enableSet = false;
    bool m_checked = false;
    bool m_checkSet = false;
    QString m_text;
    bool m_textSet = false;
};
