/*
 * Connects the content sources to marking runs. Install gives the reporter callbacks for before a
 * pass, after a pass and the end of the run. The first two attach the sources to whichever
 * document is active at that moment; the last ends the sources' run and reports any failure. The
 * callbacks hold this object's address, so it must outlive their use.
 */
#include "VariableContent.h"

#include <document/LumoraDoc.h>
#include <engine/MarkEngine.h>
#include <frame/Globals.h>
#include <marking/MarkRunReporter.h>
#include <properties/vartext/KeyboardPromptDlg.h>
#include <resources/VarTextIds.h>

#include <LanguageText.h>
#include <LogFile.h>
#include <MessageBox.h>

#include <QFileInfo>

CVariableContent::CVariableContent() : m_prompt(std::make_unique<CKeyboardPrompt>())
{
    m_sources.SetPrompt(m_prompt.get());
}

CVariableContent::~CVariableContent() = default;

namespace {

/// The active document reading through `sources`, relative files from its folder.
CLumoraDoc* PrepareDocument(CVarTextSources& sources)
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return nullptr;
    doc->SetContentSources(&sources);
    const QString path = doc->GetPathName();
    // A job saved as /jobs/tag.job gives the folder /jobs; an unsaved one has no path and clears
    // the folder left by an earlier job.
    sources.SetJobFolder(path.isEmpty() ? QString() : QFileInfo(path).absolutePath());
    return doc;
}

} // namespace

void CVariableContent::Install(CMarkEngine& engine, CMarkRunReporter& reporter)
{
    m_sources.SetStopCheck([&engine] { return engine.IsStopPending() || g_bStopRequest.load() != 0; });
    reporter.SetContentRefresh({[this](bool selectedOnly, int& vary) {
                                    CLumoraDoc* doc = PrepareDocument(m_sources);
                                    // No document counts as success here, so the refresh itself
                                    // does not stop the run; the callback after the pass returns
                                    // false instead.
                                    return !doc || doc->UpdateContentBeforeMark(selectedOnly, vary);
                                },
                                [this](bool selectedOnly) {
                                    CLumoraDoc* doc = PrepareDocument(m_sources);
                                    return doc && doc->UpdateContentAfterMark(selectedOnly);
                                }});
    reporter.SetContentRunEnd([this] { RunEnded(); });
}

void CVariableContent::RunEnded()
{
    // Ended before the message box, which waits for the operator.
    m_sources.EndRun();
    const QString failure = m_sources.TakeFailure();
    if (failure.isEmpty())
        return;
    const QString text = GetLanguageText(IDS_VT_RUN_STOPPED).arg(failure);
    g_LogFile.Write(text.toStdString().c_str());
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}
