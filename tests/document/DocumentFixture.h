#pragma once
// Test support for the document on its own, with no application and no display: a new
// document whose one listener records what it is told and answers for an active view.

#include <DocTestSupport.h>

#include <VX_CCPManager.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

/// The one core application of the process exists before anything of the fixture.
class CoreApplicationTest : public ::testing::Test
{
protected:
    CoreApplicationTest()
    {
        // Settings and paths ask the application object; a core application needs no display.
        static int argc = 1;
        static char name[] = "document_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            static QCoreApplication app(argc, argv);
    }
};

class DocumentFixture : public DocEditing<CoreApplicationTest>
{
protected:
    void SetUp() override
    {
        doc = &document;
        rows.activeView = true;
        doc->AddListener(&rows);
    }
    void TearDown() override { doc->RemoveListener(&rows); }

    CLumoraDoc document;
    RecordingListener rows;
    RecordingListener& view = rows; ///< the hints the views would get
};

/// Gives the document the entity clipboard the application would.
class ClipboardListener : public CDocumentListener
{
public:
    VX_CCPManager* EntityClipboard() const override { return &clipboard; }
    mutable VX_CCPManager clipboard;
};

/// The document with a clipboard and a bare tool, as the edit commands find it.
class ClipboardFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc->AddListener(&clip);
        doc->PushAction(new CountingTool(doc, 1)); // the stack owns it
    }
    void TearDown() override
    {
        doc->RemoveListener(&clip);
        DocumentFixture::TearDown();
    }

    ClipboardListener clip;
};
