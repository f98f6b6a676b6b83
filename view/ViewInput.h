#pragma once
// The key-state flags and key codes with which the view hands mouse and key input to the
// tools: the MK_ bits of a mouse event and the VK_ codes of a key, translated from Qt's
// events once here so that every tool reads the same values. User-interface thread.

#include <Qt>

class QKeyEvent;

/// Key-state flags of a mouse event.
enum MouseKeyFlag : unsigned
{
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

/// Key codes the tools look at (letters and digits are their upper-case characters).
enum VirtualKey : unsigned
{
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F1 = 112, ///< F2 .. F12 follow
};

/// The MK_ flags of the buttons held and the modifiers.
unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
/// The VK_ code of a Qt key; 0 for a key no tool knows.
unsigned VirtualKeyFromQt(int qtKey);
