// The ways out of the saved cars gallery. Screens do not include each other; these functions
// are the only place that names the next screen.
#pragma once

// Gallery -> design scene on the car just opened (the current car), through the 1 s fade.
void Navigate_Gallery_To_Phase1();

// Gallery -> main screen (home button, back key, the last car deleted), through the 1 s fade.
void Navigate_Gallery_To_MainScreen();

// Gallery -> a new gallery after a deletion, replaced at once, so the cars left are shown.
void Navigate_Gallery_To_Gallery();
