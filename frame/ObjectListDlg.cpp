/*
 * Two flows meet in this panel. Changes in the document arrive through the row services, which
 * touch the list's model and selection; user input arrives through the callbacks wired in the
 * constructor, whose handlers fetch the active document and do nothing without one. Row numbers
 * double as positions in the document's entity list, so the two orders must stay equal. That is
 * why a reorder, whether dragged or chosen from the menu, ends in moveRows, which moves the
 * entities and the rows together.
 */
#include "ObjectListDlg.h"

#include "ObjectListCtrl.h"

#include <document/DocumentIds.h>
#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <marking/AutoCommandDlgs.h>
#include <marking/NameDlg.h>
#include <resources/CommonTextIds.h>
#include <resources/FrameIds.h>
#include <resources/ObjectListIds.h>
#include <view/dialogs/ModalRun.h>

#include <LanguageText.h>
#include <LanguageUi.h>
#include <Menu.h>
#include <MessageBox.h>
#include <VX_Ellipse.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

struct Kind
{
    // The search key: FindKind returns the first row whose type matches.
    int type;
    unsigned stringId; ///< 0: the fixed text
    const char* fixed;
    int icon;
};

// The size is written out and must match the rows: a larger number would leave zeroed rows at the
// end with neither a string id nor a fixed text. An icon number may serve several kinds, as 3 and
// 1 do here. Types left out still get a name through the fallback in GetEntityTypeName, but icon
// 0.
constexpr std::array<Kind, 18> kKinds{{
    {EntityType::Point, IDS_KIND_POINT, nullptr, 0},
    {EntityType::Ellipse, IDS_TYPE_ELLIPSE, nullptr, 3},
    {EntityType::Rectangle, IDS_KIND_RECTANGLE, nullptr, 2},
    {EntityType::RegularPolygon, IDS_KIND_POLYGON, nullptr, 5},
    {EntityType::EllipseArc, IDS_KIND_ARC, nullptr, 3},
    {EntityType::ArcText, IDS_KIND_TEXT, nullptr, 6},
    {EntityType::Barcode, IDS_KIND_BARCODE, nullptr, 7},
    {EntityType::Bitmap, IDS_KIND_BITMAP, nullptr, 12},
    {EntityType::Delay, IDS_KIND_DELAY, nullptr, 9},
    {EntityType::Input, IDS_KIND_INPUT, nullptr, 10},
    {EntityType::Output, IDS_KIND_OUTPUT, nullptr, 11},
    {EntityType::RAxis, IDS_KIND_ROTATE, nullptr, 13},
    {EntityType::XYLinkage, IDS_KIND_LINKED_AXES, nullptr, 16},
    {EntityType::ZAxis, IDS_KIND_Z_AXIS, nullptr, 18},
    {EntityType::Group, IDS_KIND_GROUP, nullptr, 17},
    {EntityType::Combine, IDS_KIND_COMBINE, nullptr, 14},
    {EntityType::Bezier, IDS_KIND_LINE, nullptr, 1},
    {EntityType::MultiLine, 0, "MLine", 1},
}};

const Kind* FindKind(int type)
{
    for (const Kind& k : kKinds)
        if (k.type == type)
            return &k;
    // Null is an ordinary answer for types without a row, so callers have to test it.
    return nullptr;
}

// One answerer is shared by every panel. It is returned by reference so that SetPopupMenuAnswerer
// can replace it in place, and an empty function means the real menu is shown.
CObjectListDlg::PopupMenuAnswerer& popupAnswerer()
{
    static CObjectListDlg::PopupMenuAnswerer a;
    return a;
}

ObjectListRow RowOf(const VX_Entity& e)
{
    // A whole ellipse shares the arc's type code; its row names it an ellipse.
    int type = e.GetType();
    if (const auto* ellipse = dynamic_cast<const VX_Ellipse*>(&e); ellipse && ellipse->IsFull())
        type = EntityType::Ellipse;
    return {e.GetEntityName(), type};
}

constexpr int kNameWidth = 140;
constexpr int kTypeWidth = 150;

} // namespace

QString GetEntityTypeName(int type)
{
    const Kind* k = FindKind(type);
    if (!k) {
        // Kinds without a row of their own (imported lines, polygons, splines ...) take the
        // name the status bar gives them.
        const bool ours = type >= EntityType::Point && type <= EntityType::MultiLine;
        // EntityTypeName is asked only for codes from Point to MultiLine. A code outside that
        // range, or one for which it returns an empty text, ends as the "unknown" string.
        const QString name = ours ? EntityTypeName(type) : QString();
        return name.isEmpty() ? GetLanguageText(IDS_TYPE_UNKNOWN) : name;
    }
    // String id 0 selects the fixed text, so MultiLine reads "MLine" in every language.
    return k->stringId ? GetLanguageText(k->stringId) : QString::fromLatin1(k->fixed);
}

int GetEntityTypeIcon(int type)
{
    const Kind* k = FindKind(type);
    return k ? k->icon : 0;
}

CObjectListDlg::CObjectListDlg(QWidget* parent) : QWidget(parent), m_list(new CObjectListCtrl(this))
{
    setProperty("dialogId", IDD_OBJECT_LIST);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_list->setFrameShape(QFrame::StyledPanel);
    m_list->setFrameShadow(QFrame::Sunken);
    m_list->Model()->SetTitles(GetLanguageText(IDS_COLUMN_NAME), GetLanguageText(IDS_COLUMN_TYPE));
    m_list->header()->resizeSection(0, kNameWidth);
    m_list->header()->resizeSection(1, kTypeWidth);
    // The callbacks capture this panel, which is also the list's parent. Each handler looks up the
    // active document at the time of the event, so nothing here has to be rewired when another job
    // becomes active.
    m_list->onClick = [this] { OnClickList(); };
    m_list->onDrop = [this](const std::vector<int>& rows, int insertion) { moveRows(rows, insertion); };
    m_list->onDeleteKey = [this] { OnKeyDownDelete(); };
    m_list->onRightButton = [this](const QPoint& pos) { OnRightButton(pos); };
    m_list->onDoubleClick = [this] { OnDblClkList(); };
}

int CObjectListDlg::GetRowCount() const
{
    return m_list->Model()->rowCount();
}

QString CObjectListDlg::RowText(int row, int column) const
{
    return m_list->Model()->data(m_list->Model()->index(row, column), Qt::DisplayRole).toString();
}

// --- row services ---

void CObjectListDlg::AddEntityRow(VX_Entity* entity)
{
    InsertEntityRow(GetRowCount(), entity);
}

void CObjectListDlg::InsertEntityRow(int row, VX_Entity* entity)
{
    // A row equal to the count is allowed and appends, which AddEntityRow relies on. With 3 rows,
    // 0 to 3 are accepted and 4 is ignored.
    if (row < 0 || row > GetRowCount() || !entity)
        return;
    m_list->Model()->Insert(row, RowOf(*entity));
}

void CObjectListDlg::DeleteRow(int row)
{
    // Unlike insertion, this needs an existing row: with 3 rows, only 0 to 2.
    if (row < 0 || row >= GetRowCount())
        return;
    m_list->Model()->Remove(row);
}

void CObjectListDlg::SetRowName(int row, const QString& name)
{
    if (row < 0 || row >= GetRowCount())
        return;
    m_list->Model()->SetName(row, name);
}

void CObjectListDlg::SelectRow(int row, bool select)
{
    m_list->SetRowSelected(row, select);
}

void CObjectListDlg::UnselectAll()
{
    m_list->clearSelection();
}

void CObjectListDlg::SelectRows(const std::vector<int>& rows)
{
    m_list->SetSelectedRows(rows);
}

void CObjectListDlg::DeleteAllRows()
{
    m_list->Model()->Reset({});
}

void CObjectListDlg::RebuildList()
{
    // Clearing comes first so that the panel ends up empty when no job is active.
    DeleteAllRows();
    if (CLumoraDoc* doc = GetActiveDoc())
        RefreshRows(doc->GetEntityList());
}

void CObjectListDlg::RefreshRows(const VX_EntityList& order)
{
    std::vector<ObjectListRow> rows;
    rows.reserve(order.size());
    std::vector<int> selected;
    for (const VX_Entity* e : order) {
        // The size before push_back is the index this entity's row is about to get. For three
        // entities with the last two selected, the list becomes {1, 2}.
        if (e->IsSelected())
            selected.push_back(static_cast<int>(rows.size()));
        rows.push_back(RowOf(*e));
    }
    // The rows must be in the model before the selection is set, because the collected indices
    // refer to the new rows and not to those being replaced.
    m_list->Model()->Reset(std::move(rows));
    SelectRows(selected);
}

void CObjectListDlg::RelabelList()
{
    // The titles change even without an active job; the rest needs the document.
    m_list->Model()->SetTitles(GetLanguageText(IDS_COLUMN_NAME), GetLanguageText(IDS_COLUMN_TYPE));
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    m_list->Model()->Relabel();
    std::vector<int> selected;
    int row = 0;
    // The selection is taken from the entities' own flags rather than from the list. The running
    // number is a valid row only while the list is in step with the document.
    for (const VX_Entity* e : doc->GetEntityList()) {
        if (e->IsSelected())
            selected.push_back(row);
        ++row;
    }
    SelectRows(selected);
}

// --- what the user does ---

void CObjectListDlg::OnClickList()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const std::vector<int> rows = m_list->SelectedRows();
    std::vector<int> rejected;
    // The document may refuse some of the clicked rows. Those come back in rejected and are
    // deselected below, so that the list shows no selection the job does not have.
    doc->SelectFromObjectList(rows, rejected);
    for (int r : rejected)
        SelectRow(r, false);
}

void CObjectListDlg::OnRightButton(const QPoint& globalPos)
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc || doc->GetSelectedCount() == 0 || GetApp().m_userLevel == 0)
        return;
    CMenu menu;
    if (!menu.LoadMenu(
            IDR_OBJECT_LIST_MENU, this, [](unsigned) {}, [](QMenu*) {}) ||
        menu.Popups().empty())
        return;
    TranslateMenu(menu.Popups(), IDR_OBJECT_LIST_MENU);
    QMenu* popup = menu.Popups().front();
    const bool canRename = doc->GetSelectedCount() == 1 && doc->GetEditState() != 3;
    for (QAction* a : popup->actions())
        if (CommandIdOf(a) == ID_OBJECT_SET_NAME)
            a->setEnabled(canRename);
    unsigned command = 0;
    // The answerer gets the popup after translation and enabling, so it sees the same menu a user
    // would.
    if (popupAnswerer()) {
        command = popupAnswerer()(popup);
    } else if (QAction* chosen = popup->exec(globalPos)) {
        command = CommandIdOf(chosen);
    }
    // Qt does not let the user trigger a disabled action, but an answerer can return any id, so
    // the rename condition is tested again.
    if (command == ID_OBJECT_SET_NAME && !canRename)
        return;
    if (command != 0)
        OnMenuCommand(command);
}

void CObjectListDlg::OnMenuCommand(unsigned command)
{
    switch (command) {
    case ID_OBJECT_MOVE_PREVIOUS:
        MoveToPrevious();
        break;
    case ID_OBJECT_MOVE_NEXT:
        MoveToNext();
        break;
    case ID_OBJECT_MOVE_TOP:
        MoveToTop();
        break;
    case ID_OBJECT_MOVE_BOTTOM:
        MoveToBottom();
        break;
    case ID_OBJECT_SET_NAME:
        OnSetName();
        break;
    default:
        break;
    }
}

// The insertion value is a gap in the order before the move: 0 lies before the first row and
// GetRowCount() after the last. The list takes this gap as it is, while the document takes the
// index DropIndex derives from it and the moved rows. Both calls need the same unmodified rows.
void CObjectListDlg::moveRows(const std::vector<int>& rows, int insertion)
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc || rows.empty())
        return;
    doc->MoveEntitiesInOrder(CObjectListCtrl::DropIndex(insertion, rows), rows);
    m_list->MoveRows(rows, insertion);
}

void CObjectListDlg::MoveToTop()
{
    moveSelected(0);
}

void CObjectListDlg::MoveToPrevious()
{
    const std::vector<int> rows = m_list->SelectedRows();
    // The gap before the row above the selection. Rows {3, 4} go to gap 2; a selection starting at
    // row 0 gives -1, which is raised to 0.
    if (!rows.empty())
        moveSelected(std::max(rows.front() - 1, 0));
}

void CObjectListDlg::MoveToNext()
{
    const std::vector<int> rows = m_list->SelectedRows();
    // The gap directly after the last selected row would leave it in place, so the neighbour has
    // to be passed too. In a list of 4, row 1 goes to gap 3; row 3 would give 5, which is cut to
    // 4.
    if (!rows.empty())
        moveSelected(std::min(rows.back() + 2, GetRowCount()));
}

void CObjectListDlg::MoveToBottom()
{
    moveSelected(GetRowCount());
}

void CObjectListDlg::moveSelected(int insertion)
{
    moveRows(m_list->SelectedRows(), insertion);
}

void CObjectListDlg::OnKeyDownDelete()
{
    CLumoraDoc* doc = GetActiveDoc();
    // The operator deletes nothing, as the Edit menu's delete.
    if (doc && GetApp().m_userLevel != 0)
        doc->DeleteSelection();
}

void CObjectListDlg::OnSetName()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CNameDlg dlg(this);
    // Fills the dialog with the current name before it opens; cancelling leaves the name
    // untouched.
    doc->GetEntityName(dlg.m_Name);
    if (dlg.DoModal() != IDOK)
        return;
    // The document tells the list of the new name.
    doc->SetEntityName(dlg.m_Name);
}

void CObjectListDlg::OnDblClkList()
{
    CLumoraDoc* doc = GetActiveDoc();
    // As for renaming, a locked object is not edited; the operator makes no commands.
    if (!doc || doc->GetSelectionList().empty() || doc->GetEditState() == 3 || GetApp().m_userLevel == 0)
        return;
    VX_Entity* first = doc->GetSelectionList().front();
    const std::unique_ptr<CCommandDlg> dlg = CCommandDlg::CreateForType(first->GetType(), this);
    // The order matters: the type must have a command dialog, the dialog must accept the object's
    // values, and only then is it shown. Cancelling ends here as well.
    if (!dlg || !dlg->PresetFrom(*first) || !ModalRun::Run(*dlg))
        return;
    // The changes are made on a copy first: an OK that changes nothing leaves no undo step.
    const std::unique_ptr<VX_Entity> edited = first->Clone();
    if (!dlg->WriteBackTo(*edited))
        return;
    // The undo step has to be recorded while the object still holds its old values, so before
    // CopyFrom.
    doc->RecordModifyUndo(VX_EntityList{first});
    first->CopyFrom(*edited);
    const VX_Rect area = doc->GetSelectionArea();
    doc->UpdateAllViews(nullptr, HINT_DOCUMENT_CHANGED, &area);
}

CObjectListDlg::PopupMenuAnswerer CObjectListDlg::SetPopupMenuAnswerer(PopupMenuAnswerer a)
{
    // The old answerer is moved out before the new one goes in, so a caller can hand it back later
    // to restore the previous behaviour.
    PopupMenuAnswerer old = std::move(popupAnswerer());
    popupAnswerer() = std::move(a);
    return old;
}
