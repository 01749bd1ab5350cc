// The game's process-wide state: what one screen decides and a later one needs. Plain
// variables with static lifetime; none of them is saved. Pointers to popups and layers do not
// own them (the scene graph does) and are only used while their screen is shown.
#pragma once

#include <string>

#include "engine/base/Types.h"

class LanguageSelection;
class ParticleSetup;
class PageScrollLayer;
class Pause_screen;
class Game_Over;

// Application-wide values.
extern bool isIphone5;                 // wide-screen layout; never set false
extern float Btn_Scale_Y;              // buttons are shown at scale (1, Btn_Scale_Y)
extern engine::Size My_ScreenSize;     // screen-size class of the window
extern float ScalePixels;              // height of the game view in percent, as the host wants it
extern bool IsScaleWithAnimation;      // a new ScalePixels is still to be animated
extern int music;                      // 1 sound on, 0 sound off
extern int LanguageID;                 // 0..10, 10 English

// Navigation and popups.
extern bool isMainScreen;
extern bool isMultiLanguagePopupOpen;
extern LanguageSelection* lang;        // language popup of the main screen
extern LanguageSelection* lang1;       // language popup of the car selection
extern ParticleSetup* MainScreen_Particle;
extern ParticleSetup* CarSelection_Particle;
extern bool First_Level_Scroll;
extern int Saved_Page_Position;
extern PageScrollLayer* saveCar_scrollLayer;
extern bool Close_On;

// Current car.
extern int Current_Car;                // slot 0..19
extern std::string xml_filename;       // "Dorsk_Car_%d", no extension
extern std::string png_filename_Car;
extern std::string png_filename_Album;
extern bool Previous_Car_On;           // the car was opened from the gallery
extern int Selected_Pattern;           // 0 none, 1..13
extern float Tyre_position[2];         // left and right tyre offsets, points
extern float rect_car_orgnl[4];        // min x, max x, min y, max y on the design board, points
extern float rect_car[2];              // width, height made from rect_car_orgnl at confirmation

// Driving level.
extern int Current_View;               // 2, 3 or 4
extern bool Replay_On;
extern bool Help_On;
extern Pause_screen* Level2_Pause;
extern Pause_screen* Level3_Pause;
extern Pause_screen* Level4_Pause;
extern Game_Over* Level2_Complete;
extern Game_Over* Level3_Complete;
extern Game_Over* Level4_Complete;

// Puts every global back to its start value (a new process, for tests).
void ResetGlobals();
