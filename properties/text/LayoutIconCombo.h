#pragma once
// CLayoutIconCombo: the icon combo of the arc-text and base-line pages. Its pictures (text
// positions, approaches, letter styles) are drawn here rather than loaded. UI thread only.

#include <SmallIconComboBox.h>

class CLayoutIconCombo : public CSmallIconComboBox
{
public:
    using CSmallIconComboBox::CSmallIconComboBox;

protected:
    QIcon LoadIcon(unsigned resourceId) const override;
};
