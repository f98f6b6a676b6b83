#pragma once
// The variable contents of the program's runs: the content sources (clock, data files, ports,
// peers, the keyboard prompt) given to the active document, and the engine's refresh hook that
// refreshes before every pass and advances after it. At a run's end the sources close what
// they opened and the reason a refresh stopped the run is logged and shown.
// User-interface thread.

#include <VarTextSources.h>

#include <memory>

class CMarkEngine;
class CMarkRunReporter;

class CVariableContent
{
public:
    CVariableContent();
    ~CVariableContent();
    CVariableContent(const CVariableContent&) = delete;
    CVariableContent& operator=(const CVariableContent&) = delete;

    /// Installs the refresh hook and the run's end on the reporter's jobs.
    void Install(CMarkEngine& engine, CMarkRunReporter& reporter);
    CVarTextSources& Sources() { return m_sources; }

private:
    void RunEnded();

    CVarTextSources m_sources;
    std::unique_ptr<COperatorPrompt> m_prompt;
};
