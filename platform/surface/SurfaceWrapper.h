#pragma once
// CSurfaceWrapper: wraps the flat selection onto the document's work piece for one rebuild of
// the 3-D preview. For now it builds the surface regions of each object: one per usable
// surface, in part order. The plan boxes of an STL model's triangles are indexed once per
// wrapper, so each object finds its near triangles without a scan; the part must not change
// while the wrapper lives. User-interface thread.

#include "SurfaceRegion.h"

#include <VX_BoxIndex.h>
#include <VX_Rect.h>

#include <map>
#include <memory>
#include <vector>

class CPart;
class CSTLModel;

class CSurfaceWrapper
{
public:
    CSurfaceWrapper();
    virtual ~CSurfaceWrapper();
    CSurfaceWrapper(const CSurfaceWrapper&) = delete;
    CSurfaceWrapper& operator=(const CSurfaceWrapper&) = delete;

    /// The work piece to wrap onto (not owned); the regions and indexes go.
    void SetPart(const CPart* part);
    const CPart* GetPart() const { return m_part; }

    /// Replaces the regions by those of the object whose plan box is `objectBox`.
    void BuildRegions(const VX_Rect& objectBox);
    void FreeRegions();
    const std::vector<std::unique_ptr<CSurfaceRegion>>& GetRegions() const { return m_regions; }

private:
    const VX_BoxIndex& TriangleIndex(const CSTLModel& model);

    const CPart* m_part = nullptr;
    std::vector<std::unique_ptr<CSurfaceRegion>> m_regions;
    std::map<const CSTLModel*, VX_BoxIndex> m_triangleIndexes;
};
