#include "HpglWriter.h"

#include "VX_ContainerEntity.h"
#include "VX_Dot.h"

#include <cstdio>

namespace Import {

namespace {
void Pair(std::string& out, const char* cmd, double x, double y)
{
    char buf[96];
    out += cmd;
    std::snprintf(buf, sizeof buf, "%.f ", x);
    out += buf;
    std::snprintf(buf, sizeof buf, "%.f;\r\n", y);
    out += buf;
}

void ExportByKind(std::string& out, const VX_Entity& e)
{
    if (e.GetType() == EntityType::Point)
        ExportPltDot(out, e);
    else if (e.GetType() == EntityType::Bitmap)
        return;
    else if (e.IsAtom())
        ExportPltPath(out, e);
    else if (e.IsAutomation())
        return;
    else if (e.IsContainer())
        ExportPltContainer(out, e);
}
} // namespace

void ExportPltDot(std::string& out, const VX_Entity& dot)
{
    const auto* d = dynamic_cast<const VX_Dot*>(&dot);
    if (d == nullptr)
        return;
    const double x = d->GetPosition().x * 40.0, y = d->GetPosition().y * 40.0;
    Pair(out, "PU", x, y);
    for (int i = 0; i < 3; ++i)
        Pair(out, "PD", x + 1, y);
    Pair(out, "PD", x, y);
}

void ExportPltPath(std::string& out, const VX_Entity& entity)
{
    VX_PolylineList list;
    entity.GetEntityPath(list);
    for (const VX_Polyline& p : list) {
        if (p.IsEmpty())
            continue;
        const auto& pts = p.Points();
        Pair(out, "PU", pts[0].x * 40.0, pts[0].y * 40.0);
        for (std::size_t i = 1; i < pts.size(); ++i)
            Pair(out, "PD", pts[i].x * 40.0, pts[i].y * 40.0);
    }
}

void ExportPltContainer(std::string& out, const VX_Entity& container)
{
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(&container);
    if (c == nullptr)
        return;
    for (const VX_Entity* e : c->GetEntityList())
        if (e != nullptr)
            ExportByKind(out, *e);
}

void ExportPltObject(std::string& out, const VX_Entity& entity)
{
    char buf[48];
    out += "LT;\r\n";
    std::snprintf(buf, sizeof buf, "SP%ld;\r\n", static_cast<long>(entity.GetLayerID()) + 1);
    out += buf;
    ExportByKind(out, entity);
}

} // namespace Import
