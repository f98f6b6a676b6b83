#pragma once
// VX_VariableText: one item of the variable content of a text or bar code. The strings of a
// text's items, joined in order, form what is marked. At marking time an item reads what it
// shows through VX_ContentSources before a mark (clock, files, hosts, the operator) and counts
// after it; GetString gives what it shows now.
//
// File form: the items are field lines of their text's object block. "VITEM <type>" starts an
// item; the item's own lines (keys beginning with "V") follow it. An older reader skips the
// lines it does not know, and an item of an unknown type is skipped with its lines.
// Value-like: Clone gives an independent copy. User-interface thread.

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

class VX_Archive;
class VX_FieldReader;
class VX_ContentSources;

/// Item types (GetType).
namespace VariableTextType {
inline constexpr int Return = 1;
inline constexpr int Static = 2;
inline constexpr int File = 3;
inline constexpr int Serial = 4;
inline constexpr int Date = 5;
inline constexpr int Time = 6; ///< known to the list captions; no item of this type is made
inline constexpr int CommPort = 7;
inline constexpr int TcpIp = 8;
inline constexpr int Keyboard = 9;
} // namespace VariableTextType

class VX_VariableText
{
public:
    virtual ~VX_VariableText() = default;

    virtual int GetType() const = 0;
    virtual std::unique_ptr<VX_VariableText> Clone() const = 0;
    /// What the item shows now (its last refresh).
    virtual QString GetString() const = 0;

    // --- marking time (user-interface thread) ---
    /// Before a mark: clock, file line or cell, daily reset and maximum. False with `error`
    /// stops the run; `changed` is set when the string changed.
    virtual bool UpdateBeforeMark(VX_ContentSources& sources, bool& changed, QString& error);
    /// Whether the string comes from a host (port, peer) or the operator.
    virtual bool IsFromHost() const { return false; }
    /// Asks the host or the operator; false with `error` stops the run.
    virtual bool UpdateFromHost(VX_ContentSources& sources, QString& error);
    /// After a mark: counting (serial numbers, file lines); true when the item changed.
    virtual bool UpdateAfterMark() { return false; }
    /// Whether the item may show something else at every mark (then a run builds every pass).
    virtual bool VariesPerMark() const { return false; }

    /// Longest string an item takes from outside.
    static constexpr int kMaxItemLength = 4096;

    /// Writes "VITEM <type>" and the item's own field lines.
    void SaveText(VX_Archive& ar) const;
    /// Reads one of the item's own field lines; false for a key the item does not know.
    virtual bool ReadField(std::string_view key, VX_FieldReader& fields) = 0;

    /// A new item of that type with its defaults, or null for a type that has no item class.
    static std::unique_ptr<VX_VariableText> Create(int type);

protected:
    VX_VariableText() = default;
    VX_VariableText(const VX_VariableText&) = default;
    VX_VariableText& operator=(const VX_VariableText&) = default;

    /// The item's own field lines.
    virtual void SaveFields(VX_Archive& ar) const = 0;
};

using VX_VariableTextList = std::vector<std::unique_ptr<VX_VariableText>>;

/// The item's row in the variable-text dialog ("Serial Text", "Text:<string>" ...), also how
/// messages name it.
QString VX_ItemCaption(const VX_VariableText& item);

/// Independent copies of every item of the list.
VX_VariableTextList CopyVariableTextList(const VX_VariableTextList& list);
