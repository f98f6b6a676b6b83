#pragma once
// Test support for the editor view: one job document with a shown view (offscreen) of a known
// client size, message boxes recorded instead of shown, and a tool that records what the
// view routes to it.

#include <TestApplication.h>

#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <view/LumoraView.h>

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>

#include <memory>
#include <string>
#include <vector>

/// Records every routed event as "name x,y flags" (keys as "name key").
class RecordingTool : public VX_Action
{
public:
    RecordingTool(CLumoraDoc* doc, CLumoraView* view, std::vector<std::string>* log, int id = 0);

    void OnLButtonDown(unsigned flags, const QPoint& p) override { Add("LDown", flags, p); }
    void OnLButtonUp(unsigned flags, const QPoint& p) override { Add("LUp", flags, p); }
    void OnLButtonDblClk(unsigned flags, const QPoint& p) override { Add("LDbl", flags, p); }
    void OnRButtonDown(unsigned flags, const QPoint& p) override { Add("RDown", flags, p); }
    void OnRButtonUp(unsigned flags, const QPoint& p) override { Add("RUp", flags, p); }
    void OnMouseMove(unsigned flags, const QPoint& p) override { Add("Move", flags, p); }
    void OnMButtonDown(unsigned flags, const QPoint& p) override { Add("MDown", flags, p); }
    void OnMButtonUp(unsigned flags, const QPoint& p) override { Add("MUp", flags, p); }
    void OnKeyDown(unsigned key, unsigned, unsigned) override
    {
        m_log->push_back("KeyDown " + std::to_string(key));
    }
    void OnKeyUp(unsigned key, unsigned, unsigned) override
    {
        m_log->push_back("KeyUp " + std::to_string(key));
    }
    void ResetFeedback() override { ++resets; }

    int resets = 0;

private:
    void Add(const char* name, unsigned flags, const QPoint& p);
    std::vector<std::string>* m_log;
};

class ViewFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Pushes a recording tool of this view and returns it (the document owns it).
    RecordingTool* PushRecordingTool(int id = 0);
    void SendMouse(int type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers mods = Qt::NoModifier);
    void SendWheel(const QPoint& p, int delta);
    void SendKey(int type, int key);
    /// Adds an object to the document's pool and order, with its box computed.
    VX_Entity* AddObject(std::unique_ptr<VX_Entity> e, int pen);

    TestFolders folders;
    std::unique_ptr<CLumoraDoc> doc;
    std::unique_ptr<CLumoraView> view;
    std::vector<QString> boxes;
    std::vector<std::string> events;
};
