#pragma once
// Test support for the document's editing services in the started application: its empty
// job, an object list that keeps its rows as the document tells it, a view that records the
// update hints, and a bare tool on the tool stack.

#include <DocTestSupport.h>

#include <AppFixture.h>

#include <app/LumoraApp.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>

#include <View.h>

/// Records the update hints the document sends its views.
class HintView : public CView
{
public:
    void OnUpdate(CView*, long hint, const void* hintData) override
    {
        hints.push_back(hint);
        if (hint == 45 || hint == 8)
            areas.push_back(*static_cast<const VX_Rect*>(hintData));
    }
    std::vector<long> hints;
    std::vector<VX_Rect> areas;
};

class DocFixture : public DocEditing<AppFixture>
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        doc = GetActiveDoc();
        ASSERT_NE(doc, nullptr);
        doc->AddListener(&rows);
        doc->AddView(&view);
    }
    void TearDown() override
    {
        if (doc) {
            doc->RemoveView(&view);
            doc->RemoveListener(&rows);
        }
        AppFixture::TearDown();
    }

    RecordingListener rows;
    HintView view;
};
