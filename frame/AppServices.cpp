/*
 * Implements the non-virtual services of the application object: finding it, the level rule of
 * New, numbers kept as profile text, and the paste check.
 */
#include "AppServices.h"

#include <CmdUI.h>
#include <FrameworkIds.h>
#include <NumberTextQt.h>

#include <cassert>

CAppServices& GetApp()
{
    auto* app = dynamic_cast<CAppServices*>(AfxGetApp());
    assert(app && "the application object is created before any window");
    return *app;
}

CAppServices::CAppServices()
{
    // The level is read at each update, so a later change of m_userLevel takes effect without
    // registering again.
    OnUpdateCommand(ID_FILE_NEW, [this](CCmdUI& ui) { ui.Enable(m_userLevel != 0); });
}

bool CAppServices::WriteProfileDouble(const QString& section, const QString& entry, double value)
{
    return WriteProfileString(section, entry, FormatFixedQ(value));
}

double CAppServices::GetProfileDouble(const QString& section, const QString& entry, double def) const
{
    return AtoF(GetProfileString(section, entry, FormatFixedQ(def)));
}

bool CAppServices::CanPaste() const
{
    return !m_entityClipboard.IsEmpty();
}
