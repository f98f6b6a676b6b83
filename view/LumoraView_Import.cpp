// File > Import and File > Export: the document may not link the importer, so the view
// handles both; the commands reach the view first.
#include "LumoraView.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/FileImportDlg.h>
#include <resources/Resource.h>

#include <CmdUI.h>
#include <FileDialog.h>
#include <FileWrite.h>
#include <HpglWriter.h>
#include <LanguageText.h>
#include <MessageBox.h>
#include <VX_ContainerEntity.h>
#include <VX_Entity.h>

#include <QFile>
#include <QFileInfo>

void CLumoraView::RegisterImportCommands()
{
    OnCommand(ID_FILE_IMPORT, [this] { OnFileImport(); });
    // Bringing files in changes the job: not at user level 0.
    OnUpdateCommand(ID_FILE_IMPORT,
                    [this](CCmdUI& ui) { ui.Enable(GetDocument() != nullptr && GetApp().m_userLevel != 0); });
    OnCommand(ID_FILE_EXPORT, [this] { OnFileExport(); });
    OnUpdateCommand(ID_FILE_EXPORT,
                    [this](CCmdUI& ui) { ui.Enable(GetDocument() != nullptr && GetApp().m_userLevel != 0); });
}

void CLumoraView::OnFileImport()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    CFileImportDlg dialog(this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    std::unique_ptr<VX_Entity> object = dialog.TakeObject();
    if (!object)
        return;
    // The document's pool owns the object and, once renumbered, the members of a group.
    if (doc->RegisterImportedEntity(object.get(), dialog.GetFileName())) {
        object.release();
        return;
    }
    if (auto* group = dynamic_cast<VX_ContainerEntity*>(object.get()))
        group->FreeItems(); // a container leaves its members when deleted
    AfxMessageBox(FileMessageText(IDS_FILE_CANNOT_OPEN, dialog.GetFileName(),
                                  QStringLiteral("there was not enough memory to add it to the job")));
}

void CLumoraView::OnFileExport()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    FileDialogRequest request;
    request.open = false;
    request.title = QStringLiteral("Export");
    request.filter = QStringLiteral("PLT Files (*.plt)");
    request.defaultSuffix = QStringLiteral("plt");
    QString path = AfxPromptFileName(request);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".plt");
    // Written whole and then put in place: a failed export leaves the old file as it was.
    CFileWriter file(QFile::encodeName(path).toStdString());
    const std::vector<const VX_Entity*> objects(doc->GetEntityList().begin(), doc->GetEntityList().end());
    if (!(Import::StreamPlt(objects, [&file](std::string_view text) { return file.Write(text); }) &&
          file.Commit()))
        AfxMessageBox(FileMessageText(IDS_EXPORT_FAILED, path, QString::fromStdString(file.Error())));
}
