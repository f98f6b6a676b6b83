// The job file: the version line, the pen table, DOCINFO (entity counter and guide lines)
// and the objects. A save streams the objects to the file as they are formatted. Sections may come in any
// order when loading; lines between them are skipped.
#include "LumoraDoc.h"

#include <document/DocumentIds.h>

#include <FileWrite.h>
#include <NumberText.h>
#include <VX_Archive.h>
#include <VX_ContainerEntity.h>
#include <VX_EntityIO.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

void writeCode(VX_Archive& ar, int code, double v)
{
    ar.WriteString(std::to_string(code) + ':' + FormatFixed(v, 6));
}

/// Why the text cannot be a job file at all, or empty when it may be one. A job file is UTF-8
/// text with "\n" line ends; the start of the file tells.
std::string NotAJobFile(std::string_view text)
{
    const std::string_view start = text.substr(0, 4096);
    if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF")
        return "not a job file: it is UTF-16 text";
    if (start.find('\0') != std::string_view::npos)
        return "not a job file: it holds binary data";
    const std::size_t cr = start.find('\r');
    if (cr != std::string_view::npos && cr + 1 < text.size() && text[cr + 1] != '\n' &&
        text.substr(0, cr).find('\n') == std::string_view::npos)
        return "not a job file: its lines end in CR only";
    return {};
}

/// A guide line coordinate, read as atof reads it; one that is not finite (nan, inf, or too large
/// for a double) is damage, as it is in an object.
double GuideCoordinate(std::string_view value, const VX_Archive& ar)
{
    const double v = AtoF(value);
    if (!std::isfinite(v))
        throw VX_FormatError("a guide line coordinate is not a finite number (line " +
                             std::to_string(ar.LineNumber()) + ")");
    return v;
}

/// Splits "code:value"; false without a ':'.
bool splitCode(std::string_view line, std::string_view& code, std::string_view& value)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    code = line.substr(0, colon);
    value = line.substr(colon + 1);
    return true;
}

} // namespace

void CLumoraDoc::Serialize(VX_Archive& ar)
{
    if (ar.IsStoring()) {
        // Storing changes nothing: the box index stays as it is.
        WriteHead(ar);
        SerializeEntityList(ar, m_EntityList);
        return;
    }
    const BoxIndexGuard staleIndex(this);

    if (const std::string why = NotAJobFile(ar.Text()); !why.empty())
        throw VX_FormatError(why);
    std::string_view line;
    if (!ar.ReadString(line))
        throw VX_FormatError("the file is empty");
    // Any version line is accepted: what follows decides what is read.
    bool sawObjects = false;
    while (ar.ReadString(line)) {
        if (line == "PARAMETERS") {
            m_LayerManager.ReadLayerDataFromFile(ar);
        } else if (line == "DOCINFO") {
            ReadDocInfo(ar);
        } else if (line == "ENTITIES") {
            const std::size_t before = m_EntityList.size();
            const auto poolBefore = m_EntityPool.size();
            SerializeEntityList(ar, m_EntityList);
            sawObjects = true;
            auto it = m_EntityList.begin();
            std::advance(it, static_cast<std::ptrdiff_t>(before));
            for (; it != m_EntityList.end(); ++it) {
                if (auto* c = dynamic_cast<const VX_ContainerEntity*>(*it))
                    AddContainerToPool(c, m_EntityPool);
                m_EntityPool.push_back(*it);
            }
            // A stored selection flag would be a selection the view does not show and Delete
            // still acts on: a job opens with nothing selected.
            auto added = m_EntityPool.begin();
            std::advance(added, static_cast<std::ptrdiff_t>(poolBefore));
            for (; added != m_EntityPool.end(); ++added)
                (*added)->SetSelected(false);
            Notify([&](CDocumentListener& l) { l.EntityRowsRebuilt(*this, m_EntityList); });
            OnSelectionChanged();
            UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
        }
    }
    // Every job this program writes ends with its object section: a file without one was cut short.
    if (!sawObjects)
        throw VX_FormatError("the object section is missing (the file is incomplete)");
    RaiseSerialAboveNames();
}

void CLumoraDoc::RaiseSerialAboveNames()
{
    // A counter at or below a name in use would give new and pasted objects that name again.
    for (const VX_Entity* e : m_EntityPool) {
        bool number = false;
        const unsigned name = e->GetEntityName().toUInt(&number);
        if (number && name != std::numeric_limits<unsigned>::max() && name >= m_EntitySerial)
            m_EntitySerial = name + 1;
    }
}

void CLumoraDoc::WriteDocument(CFileWriter& file)
{
    VX_Archive head;
    WriteHead(head);
    if (file.Write(head.Buffer()))
        StreamEntityList(m_EntityList, [&file](std::string_view text) { return file.Write(text); });
}

void CLumoraDoc::WriteHead(VX_Archive& ar) const
{
    ar.WriteString("File Ver 3.0");
    m_LayerManager.SaveLayerDataToFile(ar);
    WriteDocInfo(ar);
}

void CLumoraDoc::WriteDocInfo(VX_Archive& ar) const
{
    ar.WriteString("SECTION");
    ar.WriteString("DOCINFO");
    ar.WriteString("101:" + std::to_string(m_EntitySerial));
    for (const auto& g : m_GuideLines) {
        if (!g)
            continue;
        ar.WriteString("102");
        writeCode(ar, 201, g->p1.x);
        writeCode(ar, 211, g->p1.y);
        writeCode(ar, 202, g->p2.x);
        writeCode(ar, 212, g->p2.y);
        ar.WriteString("103");
    }
    ar.WriteString("ENDSEC");
}

void CLumoraDoc::ReadDocInfo(VX_Archive& ar)
{
    m_GuideLines.clear();
    m_GuideLines.shrink_to_fit();
    std::string_view line;
    for (;;) {
        if (!ar.ReadString(line))
            throw VX_FormatError("the DOCINFO section has no end (the file is incomplete)");
        if (line == "ENDSEC")
            return;
        if (line == "102") {
            auto guide = std::make_unique<GuideLine>();
            GuideLine* g = guide.get();
            m_GuideLines.push_back(std::move(guide));
            for (;;) {
                if (!ar.ReadString(line))
                    throw VX_FormatError("the DOCINFO section has no end (the file is incomplete)");
                if (line == "103")
                    break;
                if (line == "ENDSEC")
                    return;
                std::string_view code, value;
                if (!splitCode(line, code, value))
                    continue;
                if (code == "201")
                    g->p1.x = GuideCoordinate(value, ar);
                else if (code == "211")
                    g->p1.y = GuideCoordinate(value, ar);
                else if (code == "202")
                    g->p2.x = GuideCoordinate(value, ar);
                else if (code == "212")
                    g->p2.y = GuideCoordinate(value, ar);
            }
            continue;
        }
        std::string_view code, value;
        if (splitCode(line, code, value) && code == "101")
            m_EntitySerial = static_cast<unsigned>(AtoI(value));
    }
}
