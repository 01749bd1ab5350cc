/*
 * Defines the state that the screens and the application object share, and gives it its start
 * values through one function, which a static object calls while the program loads. Launch code
 * then overwrites some of them, such as My_ScreenSize and Btn_Scale_Y, so a later reset also
 * discards what launch worked out.
 */
#include "Classes/shell/Globals.h"

bool isIphone5;
float Btn_Scale_Y;
engine::Size My_ScreenSize;
float ScalePixels;
bool IsScaleWithAnimation;
int music;
int LanguageID;

bool isMainScreen;
bool isMultiLanguagePopupOpen;
LanguageSelection* lang;
LanguageSelection* lang1;
ParticleSetup* MainScreen_Particle;
ParticleSetup* CarSelection_Particle;
bool First_Level_Scroll;
int Saved_Page_Position;
PageScrollLayer* saveCar_scrollLayer;
bool Close_On;

int Current_Car;
std::string xml_filename;
std::string png_filename_Car;
std::string png_filename_Album;
bool Previous_Car_On;
int Selected_Pattern;
float Tyre_position[2];
float rect_car_orgnl[4];
float rect_car[2];

int Current_View;
bool Replay_On;
bool Help_On;
Pause_screen* Level2_Pause;
Pause_screen* Level3_Pause;
Pause_screen* Level4_Pause;
Game_Over* Level2_Complete;
Game_Over* Level3_Complete;
Game_Over* Level4_Complete;

// Pointers are only set to null here; nothing they point to is deleted.
void ResetGlobals() {
    isIphone5 = true;
    Btn_Scale_Y = 1.0f;
    My_ScreenSize = {0, 0};
    // A percentage: the main screen divides it by 100 for its vertical scale, so 100 means 1.0,
    // full height.
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    music = 1;
    LanguageID = 10;

    isMainScreen = false;
    isMultiLanguagePopupOpen = false;
    lang = nullptr;
    lang1 = nullptr;
    MainScreen_Particle = nullptr;
    CarSelection_Particle = nullptr;
    First_Level_Scroll = false;
    Saved_Page_Position = 1;
    saveCar_scrollLayer = nullptr;
    Close_On = false;

    Current_Car = 0;
    xml_filename.clear();
    png_filename_Car.clear();
    png_filename_Album.clear();
    Previous_Car_On = false;
    Selected_Pattern = 0;
    Tyre_position[0] = Tyre_position[1] = 0;
    for (float& v : rect_car_orgnl) v = 0;
    rect_car[0] = rect_car[1] = 0;

    Current_View = 0;
    Replay_On = false;
    Help_On = false;
    Level2_Pause = Level3_Pause = Level4_Pause = nullptr;
    Level2_Complete = Level3_Complete = Level4_Complete = nullptr;
}

namespace {
// Start values hold from program start, before any code runs.
struct GlobalsInitialiser {
    // Objects in one file are constructed in order of definition, so this one must stay below the
    // strings above, which ResetGlobals clears.
    GlobalsInitialiser() { ResetGlobals(); }
} g_globalsInitialiser;
}  // namespace
