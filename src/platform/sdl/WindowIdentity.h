#pragma once
// How the game's window names itself to the desktop: the class (X11 WM_CLASS, Wayland app id)
// that matches the desktop entry, so docks group the window with its launcher, and the icon.

#include <SDL.h>

namespace mb {

// The desktop id, as in org.marbleton.Marbleton.desktop (MARBLETON_APP_ID in the build).
inline constexpr const char* kAppId = "org.marbleton.Marbleton";

// Before the video subsystem starts: the window class SDL gives every window. A class the user
// set in the environment wins.
void NameWindowClass();

// The game's icon, drawn by the art program at 64 px; nothing where there is no art (the
// browser, whose page has its own icon).
void SetWindowIcon(SDL_Window* window);

}  // namespace mb
