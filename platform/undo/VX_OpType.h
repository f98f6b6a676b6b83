#pragma once
// Kinds of undo record. The document decides what each records and how 1, 2, 5, 6 and 7 are
// reversed; the undo manager itself reverses 3 and 4 from the states it saved.

namespace OpType {
inline constexpr int Added = 1;          ///< positions of the new objects in the document order
inline constexpr int Removed = 2;        ///< the removed objects and their former positions (ascending)
inline constexpr int Modified = 3;       ///< the changed objects; the manager keeps their states
inline constexpr int Renamed = 4;        ///< the renamed objects; the manager keeps their names
inline constexpr int Order = 5;          ///< the whole document order before the change
inline constexpr int OrderOptimised = 6; ///< marker over a Modified and an Order record
inline constexpr int Compound = 7;       ///< marker joining the two records below it

inline constexpr bool IsValid(int op)
{
    return op >= Added && op <= Compound;
}
} // namespace OpType
