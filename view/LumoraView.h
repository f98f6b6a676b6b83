#pragma once
// The editor view of a job. This is its frame of reference for now: it shows the document's
// page; coordinates, rendering, input and the view commands come with the view work.
// Owned by its child frame. User-interface thread.

#include <View.h>

class CLumoraDoc;

class CLumoraView : public CView
{
public:
    CLumoraView();

    CLumoraDoc* GetDocument() const;

    void OnDraw(QPainter& painter) override;
};
