// A small screen made of engine nodes, shown when the executable is built without the game:
// it proves the window, input, drawing, actions and sound paths end to end.
#pragma once

// Creates the test application (once) and runs it with the test screen; the same role as the
// game's renderer entry.
void RunTestScreen(int widthPixels, int heightPixels);
