/*
 * Default behaviour of a mouse tool: selection work goes through the document, a null document
 * counts as nothing selected, and the remaining hooks do nothing.
 */
#include "VX_Action.h"

#include <document/LumoraDoc.h>

VX_Action::VX_Action(CLumoraDoc* doc, CLumoraView* view, int toolId)
    : m_doc(doc), m_view(view), m_toolId(toolId)
{
}

VX_Action::~VX_Action() = default;

void VX_Action::End() {}

bool VX_Action::HasSelection() const
{
    return m_doc && m_doc->GetSelectedCount() != 0;
}

void VX_Action::ClearSelection()
{
    if (!m_doc)
        return;
    if (m_doc->GetSelectedCount() != 0)
        m_doc->ClearSelection();
    // Reset even when nothing was selected.
    m_doc->SetEditState(0);
}

void VX_Action::Reload() {}

void VX_Action::DrawRotateCenter(QPainter* /*dc*/, int /*mode*/) {}

void VX_Action::Draw(QPainter* /*dc*/, int /*mode*/) {}
