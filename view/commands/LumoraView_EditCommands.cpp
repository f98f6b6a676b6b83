// The Edit and Arrange commands of the editor view: thin handlers around the document's
// operations (a dialog first where the command needs choices), and their enable rules.
#include "EditCommandRules.h"

#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <frame/AppServices.h>
#include <frame/MainFrame.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <tools/ToolRequest.h>
#include <view/LumoraView.h>
#include <view/dialogs/AlignDlg.h>
#include <view/dialogs/BrokenLineDlg.h>
#include <view/dialogs/DistributeDlg.h>
#include <view/dialogs/DotEnergyOptimizeDlg.h>
#include <view/dialogs/ModalRun.h>
#include <view/dialogs/OptimizeDlg.h>
#include <view/dialogs/SelectByPenDlg.h>
#include <view/dialogs/SolidArrayDlg.h>
#include <view/dialogs/ToleranceDlg.h>

#include <DisplayUnit.h>

#include <CmdUI.h>
#include <VX_ArcText.h>
#include <WinApp.h>

namespace {

// Gathers everything the rules need in one pass. It is called anew for each command update and
// keeps nothing between calls, so the rules see the current selection and user level.
EditCommandState StateOf(const CLumoraView& view, CLumoraDoc* doc)
{
    EditCommandState s;
    s.level = GetApp().m_userLevel;
    s.view3D = view.Is3DMode() != 0;
    s.canPaste = GetApp().CanPaste();
    // The fields not yet filled keep their defaults, and hasDoc false makes every rule answer
    // false.
    if (!doc)
        return s;
    s.hasDoc = true;
    s.count = doc->GetSelectedCount();
    s.state3 = doc->GetEditState() == 3;
    s.poolCount = static_cast<int>(doc->GetEntityPool().size());
    s.combineFlag = doc->CanMultiConvert() != 0;
    s.ungroupFlag = doc->HasGroupSelected() != 0;
    s.convertFlag = doc->CanConvert() != 0;
    s.commonType = doc->GetPropertyBarType();
    s.orderCount = static_cast<int>(doc->GetEntityList().size());
    s.canAutoConnect = doc->CanAutoConnect();
    // The selection list may be read with front() only when it is not empty, so the count guards
    // this block. Without a selection the lock, segment and text fields stay at their defaults.
    if (s.count != 0) {
        const VX_Entity* first = doc->GetSelectionList().front();
        s.firstLocked = first->IsLocked();
        s.firstSegments = doc->GetFirstSelectedSegments();
        // For an object of another type the cast gives null and both text flags stay false, which
        // disables fitting to a path and detaching.
        if (const auto* text = dynamic_cast<const VX_ArcText*>(first)) {
            s.textCanAttach = text->CanAttachBaseline();
            s.textCanBreak = text->CanBeBreak();
        }
    }
    return s;
}

void ShowSelectionText()
{
    // The information is refreshed only when there is an application with a main window.
    if (AfxGetApp() && AfxGetApp()->GetMainWnd())
        ShowSelectionInfo();
}

} // namespace

// Connects the command ids to their handlers and to their enable rules. A new command needs a line
// in this table to act, and both a rule and an entry in EditCommandIds to be enabled.
void CLumoraView::RegisterEditCommands()
{
    const struct
    {
        unsigned id;
        void (CLumoraView::*handler)();
    } commands[] = {
        {ID_EDIT_CUT, &CLumoraView::OnEditCut},
        {ID_EDIT_COPY, &CLumoraView::OnEditCopy},
        {ID_EDIT_PASTE, &CLumoraView::OnEditPaste},
        {ID_EDIT_DELETE, &CLumoraView::OnEditDelete},
        {ID_EDIT_SELECT_ALL, &CLumoraView::OnEditSelectAll},
        {ID_EDIT_INVERT_SELECTION, &CLumoraView::OnEditInvertSelection},
        {ID_EDIT_CENTER, &CLumoraView::OnEditCenter},
        {ID_ARRANGE_COMBINE, &CLumoraView::OnCombine},
        {ID_ARRANGE_BREAK_APART, &CLumoraView::OnBreakApart},
        {ID_ARRANGE_GROUP, &CLumoraView::OnGroup},
        {ID_ARRANGE_UNGROUP, &CLumoraView::OnUngroup},
        {ID_ARRANGE_TO_CURVE, &CLumoraView::OnConvertToCurve},
        {ID_ARRANGE_LOCK, &CLumoraView::OnLock},
        {ID_ARRANGE_UNLOCK, &CLumoraView::OnUnlock},
        {ID_ARRANGE_UNLOCK_ALL, &CLumoraView::OnUnlockAll},
        {ID_ARRANGE_ALIGN, &CLumoraView::OnArrangeAlign},
        {ID_ARRANGE_DISTRIBUTE, &CLumoraView::OnArrangeDistribute},
        {ID_ARRANGE_FIT_TO_PATH, &CLumoraView::OnFitToPath},
        {ID_ARRANGE_DETACH, &CLumoraView::OnDetach},
        {ID_ARRANGE_SELECT_BY_PEN, &CLumoraView::OnSelectByLayer},
        {ID_ARRANGE_OPTIMIZE_ORDER, &CLumoraView::OnOptimizeOrder},
        {ID_ARRANGE_DOT_ENERGY, &CLumoraView::OnDotEnergy},
        {ID_ARRANGE_DASHED, &CLumoraView::OnConvertToDashed},
        {ID_EDIT_ARRAY, &CLumoraView::OnEditArray},
        {ID_ARRANGE_AUTO_CONNECT, &CLumoraView::OnAutoConnect},
    };
    // The handler pointer is copied into the lambda because the table is local and gone by the
    // time a command runs.
    for (const auto& c : commands)
        OnCommand(c.id, [this, h = c.handler] {
            // This test is what lets handlers such as OnEditCut use GetDocument() without checking
            // it. Code that calls such a handler directly must make sure of a document first.
            if (GetDocument())
                (this->*h)();
        });
    // The mirror commands themselves are the document's; the image commands have none.
    for (unsigned id : EditCommandIds())
        OnUpdateCommand(
            id, [this, id](CCmdUI& ui) { ui.Enable(EditCommandEnabled(id, StateOf(*this, GetDocument()))); });
}

void CLumoraView::OnEditCut()
{
    GetDocument()->CutSelection();
}

void CLumoraView::OnEditCopy()
{
    GetDocument()->CopySelection();
}

void CLumoraView::OnEditPaste()
{
    GetDocument()->PasteEntities();
}

void CLumoraView::OnEditDelete()
{
    // Tests the document itself, so a direct call without one does nothing.
    if (CLumoraDoc* doc = GetDocument())
        doc->DeleteSelection();
}

void CLumoraView::OnEditSelectAll()
{
    GetDocument()->SelectAll();
}

void CLumoraView::OnEditInvertSelection()
{
    GetDocument()->InvertSelection();
}

void CLumoraView::OnEditCenter()
{
    GetDocument()->CenterSelection();
}

// Runs an operation between two drawings of the selection marks in the buffer. The first drawing
// must come before the operation, while the old selection still exists, and the second shows the
// selection the operation leaves behind.
void CLumoraView::WithMarksBracket(const std::function<void()>& operation)
{
    CLumoraDoc* doc = GetDocument();
    QPainter* dc = BeginBuffer();
    doc->DrawSelectionMarks(dc, &m_Zoom, 4);
    operation();
    doc->DrawSelectionMarks(dc, &m_Zoom, 0);
    // EndBuffer pairs with a BeginBuffer that gave a painter. The operation itself runs in either
    // case.
    if (dc)
        EndBuffer();
}

// Brings the Select tool back before an operation that should not run under another tool. It does
// nothing when there is no current tool or Select is already in force.
void CLumoraView::SelectToolFirst()
{
    CLumoraDoc* doc = GetDocument();
    const VX_Action* tool = doc->GetCurrentAction();
    if (!tool || tool->GetToolId() == ToolId::Select)
        return;
    ToolRequest request;
    request.toolId = ToolId::Select;
    // The flag is the opposite of the one in OnFitToPath, whose tool is laid over the current one.
    SetTool(&request, true);
}

void CLumoraView::OnCombine()
{
    WithMarksBracket([doc = GetDocument()] { doc->CombineSelection(); });
}

void CLumoraView::OnBreakApart()
{
    // The tool changes before the bracket opens, so the switch does not fall between the two
    // drawings of the marks.
    SelectToolFirst();
    WithMarksBracket([doc = GetDocument()] { doc->BreakApartSelection(); });
}

void CLumoraView::OnGroup()
{
    GetDocument()->GroupSelection();
}

void CLumoraView::OnUngroup()
{
    GetDocument()->UngroupSelection();
}

void CLumoraView::OnConvertToCurve()
{
    WithMarksBracket([doc = GetDocument()] { doc->ConvertSelectionToCurve(); });
}

void CLumoraView::OnLock()
{
    // Locking changes to the Select tool first, while the two unlocking handlers leave the tool
    // alone. The text is refreshed last, after the document has changed the lock.
    SelectToolFirst();
    GetDocument()->LockSelection();
    ShowSelectionText();
}

void CLumoraView::OnUnlock()
{
    GetDocument()->UnlockSelection();
    ShowSelectionText();
}

void CLumoraView::OnUnlockAll()
{
    GetDocument()->UnlockAll();
    ShowSelectionText();
}

void CLumoraView::OnArrangeAlign()
{
    CAlignDlg dlg(this);
    // The document is asked for again after the dialog instead of being kept from before it, since
    // the modal run lets other events through. A cancelled dialog changes nothing.
    if (ModalRun::Run(dlg) && GetDocument())
        GetDocument()->AlignSelection(dlg.Horizontal(), dlg.Vertical());
}

void CLumoraView::OnArrangeDistribute()
{
    CDistributeDlg dlg(this);
    if (ModalRun::Run(dlg) && GetDocument())
        GetDocument()->DistributeSelection(dlg.Horizontal(), dlg.Vertical(), dlg.WithinSelection());
}

void CLumoraView::OnFitToPath()
{
    // The path-pick tool goes over the current one and pops itself when the path is picked.
    ToolRequest request;
    request.toolId = ToolId::AttachToPath;
    SetTool(&request, false);
}

void CLumoraView::OnDetach()
{
    GetDocument()->DetachFromPath();
}

void CLumoraView::OnSelectByLayer()
{
    CSelectByPenDlg dlg(GetDocument(), this);
    CLumoraDoc* doc = GetDocument();
    if (!ModalRun::Run(dlg) || !doc)
        return;
    // The order matters: the new selection is made first, then the document, the buttons and the
    // views are told, so that each of them works from the new selection. The area handed to the
    // views is also the one after the change.
    doc->SelectByLayer(dlg.GetPen());
    doc->OnSelectionChanged();
    doc->UpdateBarButtons();
    doc->UpdateAllViews(nullptr, HINT_DOCUMENT_CHANGED, &doc->GetSelectionArea());
}

void CLumoraView::OnOptimizeOrder()
{
    COptimizeDlg dlg(this);
    if (ModalRun::Run(dlg) && GetDocument())
        GetDocument()->OptimizeMarkOrder(dlg.m_mode, dlg.m_layerFirst, dlg.m_count);
}

void CLumoraView::OnDotEnergy()
{
    CDotEnergyOptimizeDlg dlg(this);
    if (ModalRun::Run(dlg) && GetDocument())
        GetDocument()->OptimizeDotEnergy(dlg.m_shortest, dlg.m_longest);
}

void CLumoraView::OnConvertToDashed()
{
    // The dialog gets the outline length of the selection at creation, so the selection has to be
    // in place by then.
    CBrokenLineDlg dlg(GetDocument()->SelectionOutlineLength(), this);
    if (!ModalRun::Run(dlg) || !GetDocument())
        return;
    // The dialog holds lengths in the display unit and the document works in millimetres. Both are
    // converted before the bracket, which then captures plain numbers and no longer needs the
    // dialog.
    const double dash = OthersToMm(dlg.m_dash), gap = OthersToMm(dlg.m_gap);
    WithMarksBracket([doc = GetDocument(), dash, gap] { doc->ConvertToDashed(dash, gap); });
}

void CLumoraView::OnEditArray()
{
    CSolidArrayDlg dlg(GetDocument()->GetSelectedCount(), this);
    // The starting values are 10 mm spacing and 30 mm radius, converted to the display unit. They
    // must be set before ShowValues, which puts the fields on display.
    dlg.m_rowSpacing = dlg.m_columnSpacing = MmToOthers(10.0);
    dlg.m_radius = MmToOthers(30.0);
    dlg.ShowValues();
    CLumoraDoc* doc = GetDocument();
    if (!ModalRun::Run(dlg) || !doc)
        return;
    // Kind 0 is the rectangular array and every other value the circular one. Only spacings and
    // radius are lengths and get converted; counts, angles and switches pass through as entered.
    if (dlg.m_kind == 0)
        doc->ArrayRect(dlg.m_order, dlg.m_columns, dlg.m_rows, OthersToMm(dlg.m_columnSpacing),
                       OthersToMm(dlg.m_rowSpacing), dlg.m_variable);
    else
        doc->ArrayCircle(OthersToMm(dlg.m_radius), dlg.m_count, dlg.m_startAngle, dlg.m_stepAngle, dlg.m_even,
                         dlg.m_rotate, dlg.m_counterClockwise, dlg.m_variable);
}

void CLumoraView::OnAutoConnect()
{
    CToleranceDlg dlg(this);
    if (!ModalRun::Run(dlg) || !GetDocument())
        return;
    // The tolerance is a length too, so it is converted like the dash and gap above.
    const double tolerance = OthersToMm(dlg.m_tolerance);
    WithMarksBracket([doc = GetDocument(), tolerance] { doc->AutoConnect(tolerance); });
}
