/*
 * Builds a document with one shown view for each test and feeds it synthetic Qt input. SetUp
 * creates the document before the view, registers the view and lets Qt process pending events;
 * TearDown undoes this in reverse. The Send methods deliver events synchronously, so whatever the
 * view routes to a pushed RecordingTool is already in the shared events log when they return.
 */
#include "ViewFixture.h"

#include <resources/StringTable.h>

#include <LanguageText.h>
#include <MessageBox.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

RecordingTool::RecordingTool(CLumoraDoc* doc, CLumoraView* view, std::vector<std::string>* log, int id)
    : VX_Action(doc, view, id), m_log(log)
{
}

void RecordingTool::Add(const char* name, unsigned flags, const QPoint& p)
{
    // Add("LDown", 1, QPoint(10, 20)) logs "LDown 10,20 1".
    m_log->push_back(std::string(name) + " " + std::to_string(p.x()) + "," + std::to_string(p.y()) + " " +
                     std::to_string(flags));
}

void ViewFixture::SetUp()
{
    EnsureApplication();
    InitLanguageText(GetDefaultStringTable());
    // The answerer captures this fixture, so TearDown must replace it before the fixture dies.
    // Every box is answered with OK.
    SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return int(IDOK);
    });
    doc = std::make_unique<CLumoraDoc>();
    view = std::make_unique<CLumoraView>();
    doc->AddView(view.get());
    view->resize(700, 500);
    view->show();
    QCoreApplication::processEvents();
}

void ViewFixture::TearDown()
{
    // The view goes before the document it was constructed against.
    view.reset();
    doc.reset();
    SetMessageBoxAnswerer({});
}

RecordingTool* ViewFixture::PushRecordingTool(int id)
{
    auto* tool = new RecordingTool(doc.get(), view.get(), &events, id);
    doc->PushAction(tool); // the stack owns it
    return tool;
}

void ViewFixture::SendMouse(int type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers mods)
{
    QMouseEvent e(static_cast<QEvent::Type>(type), QPointF(p), view->mapToGlobal(QPointF(p)), button, buttons,
                  mods);
    QCoreApplication::sendEvent(view.get(), &e);
}

void ViewFixture::SendWheel(const QPoint& p, int delta)
{
    QWheelEvent e(QPointF(p), view->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.get(), &e);
}

void ViewFixture::SendKey(int type, int key)
{
    QKeyEvent e(static_cast<QEvent::Type>(type), key, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &e);
}

VX_Entity* ViewFixture::AddObject(std::unique_ptr<VX_Entity> e, int pen)
{
    // Ownership leaves the unique_ptr here; the pool and the list then hold the same pointer.
    VX_Entity* raw = e.release();
    raw->SetLayer(pen, doc->GetLayerColor(pen));
    raw->CalculateBorder();
    doc->GetEntityPool().push_back(raw); // the pool owns it
    doc->GetEntityList().push_back(raw);
    return raw;
}
