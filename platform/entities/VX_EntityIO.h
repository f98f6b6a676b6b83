#pragma once
// The object section of the job file and the nested object blocks inside containers.
//
// Form (text lines):
//   ENTITIES                      (written here; on loading the caller has read it)
//   VERSION 1
//   OBJ <type>                    one block per object, in list order
//   <KEY values...>               field lines; unknown keys and nested blocks are skipped
//   END
//   ENDENTITIES
// A reader refuses a newer version. Damage throws VX_FormatError (with the line number) after
// deleting everything it created: the list is left as it was. User-interface thread.

#include "VX_Entity.h"

#include <functional>
#include <memory>
#include <string_view>

class VX_Archive;

inline constexpr int VX_EntityFormatVersion = 1;

/// Stores (the "ENTITIES" line and the body) or loads (the body) the objects of a list.
/// Loading appends the new objects to the list; the caller owns them.
void SerializeEntityList(VX_Archive& ar, VX_EntityList& list);

/// Takes the next piece of stored text; false stops the storing.
using EntityTextSink = std::function<bool(std::string_view)>;
/// Stores the same text as SerializeEntityList, handed to `write` piece by piece as it is
/// formatted (on another thread than the caller's for large lists, one piece at a time); false
/// when `write` refused a piece.
bool StreamEntityList(const VX_EntityList& list, const EntityTextSink& write);

/// Writes one object as an "OBJ <type>" ... "END" block.
void WriteEntityBlock(VX_Archive& ar, const VX_Entity& entity);
/// Reads one object block whose "OBJ <type>" line has just been read (given as `objLine`).
/// Throws VX_FormatError on damage or an unknown type.
std::unique_ptr<VX_Entity> ReadEntityBlock(VX_Archive& ar, std::string_view objLine);
/// Skips the rest of a nested block whose "OBJ" line has just been read.
void SkipEntityBlock(VX_Archive& ar);
