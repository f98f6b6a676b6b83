#pragma once
// CPart: the work piece of one document, its surfaces in order, which it owns. It is drawn with
// one pick name per surface (its index) and kept in scene files (".w3d", Part_Scene.cpp):
// little-endian, "W3DS", version 1, the surface count, then per surface its type, the byte
// length of its fields and the fields. Owned by the document; user-interface thread.

#include "Entity.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CPart
{
public:
    /// Most surfaces a scene file may hold.
    static constexpr std::uint32_t MaxSceneSurfaces = 4096;
    /// Largest scene file read.
    static constexpr std::int64_t MaxSceneBytes = 1ll << 30;
    /// Colours of a surface and of a highlighted one, 0x00BBGGRR.
    static constexpr std::uint32_t SurfaceColour = 0x00B4B4B4;
    static constexpr std::uint32_t HighlightColour = 0x000000FF;

    CPart();
    ~CPart();
    CPart(const CPart&) = delete;
    CPart& operator=(const CPart&) = delete;

    bool IsEmpty() const { return m_entities.empty(); }
    int GetEntitySize() const { return static_cast<int>(m_entities.size()); }
    /// The surface, or null outside 0 .. size - 1.
    CEntity* GetEntity(int i) const;
    /// Index of the first highlighted surface (the one the shape commands act on), or
    /// GetEntitySize() when none is.
    int FirstHighlightedIndex() const;
    /// That surface, or null.
    CEntity* FirstHighlighted() const { return GetEntity(FirstHighlightedIndex()); }
    /// Appends the surface, which the part takes over (null is ignored).
    void AddEntity(std::unique_ptr<CEntity> entity);
    /// Takes the surface out of the part and hands it back undeleted; null when absent.
    std::unique_ptr<CEntity> RemoveEntity(const CEntity* entity);
    /// Deletes every surface.
    void RemoveAllEntity();
    /// Every surface, each under its index as pick name, highlighted ones in HighlightColour.
    void Draw(VX_Opengl* gl) const;

    /// The scene file's bytes.
    QByteArray SceneBytes() const;
    /// Writes the scene file through the one file writer; false with the reason.
    bool SaveScene(const QString& path, QString* error = nullptr) const;
    /// A part read from scene bytes; null with the reason (naming `source`, the surface and the
    /// field) when anything is wrong: nothing is built from a file that is not whole.
    static std::unique_ptr<CPart> ReadScene(const QByteArray& bytes, const QString& source, QString& error);
    /// ReadScene of a file of at most MaxSceneBytes.
    static std::unique_ptr<CPart> LoadScene(const QString& path, QString& error);

private:
    std::vector<std::unique_ptr<CEntity>> m_entities;
};
