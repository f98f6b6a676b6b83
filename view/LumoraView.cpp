#include "LumoraView.h"

#include <document/LumoraDoc.h>

#include <QPainter>

CLumoraView::CLumoraView() { setMinimumSize(200, 150); }

CLumoraDoc* CLumoraView::GetDocument() const { return dynamic_cast<CLumoraDoc*>(CView::GetDocument()); }

void CLumoraView::OnDraw(QPainter& painter) { painter.fillRect(rect(), Qt::white); }
