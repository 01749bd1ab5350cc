// What the host calls when its drawing surface is ready, with the surface size in pixels.
// The first call creates and launches the game; later calls (the surface was re-created after
// a trip to the background) tell the engine's graphics to rebuild.
#pragma once

#include <string>

void RendererEntry(int widthPixels, int heightPixels);

// Command-line options the game reads itself, passed by the host before the first
// RendererEntry: "--pattern N" starts the design scene with pattern N.
void SetGameOption(const std::string& name, const std::string& value);
// The option's value, or `fallback` when it was not given.
std::string GameOption(const std::string& name, const std::string& fallback = {});
