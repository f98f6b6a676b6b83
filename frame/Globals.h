#pragma once
// Accessors every subsystem uses: the active document and view, the active pen table, the
// marking engine, and rounding to a number of decimals. User-interface thread.

class CLumoraDoc;
class CLumoraView;
class CMarkEngine;
class CObjectListDlg;
class CMarkRunReporter;
class VX_LayerManager;

/// The document of the active view of the main window's active child; null when any step is missing.
CLumoraDoc* GetActiveDoc();
/// The active view of the main window's active child, or null.
CLumoraView* GetActiveView();
/// The pen table of the active document, or null.
VX_LayerManager* GetActiveLayerManager();
CMarkEngine* GetMarkEngine();
/// The main frame's object list, or null without a main window.
CObjectListDlg* GetObjectListDlg();
/// The user interface's side of the marking engine (the mark dialog, the job snapshot).
CMarkRunReporter* GetMarkReporter();

/// Rounds as printf("%.Nf") and atof do; a result below 1e-5 in magnitude becomes exactly 0.0.
void RoundToDecimals(double& value, int decimals);
