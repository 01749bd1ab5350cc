// The game's side of the host bridge: fire-and-forget calls to the host application (banner,
// share sheet, cross-promotion, multi-touch, analytics) and the native callbacks it sends back.
#pragma once

#include <string>

class demoClass {
public:
    static void My_LanguageCodeIs(int languageId);
    static void setMultiTouchOn(bool on);
    static void VRELPromotion_ShowMoreButton();
    static void VRELPromotion_HideMoreButton();
    static void VRELPromotion_ShowHomeScreenPopup(bool mainScreen);
    static void Show_Banner();
    // Hands "Image_Save.png" (already written to the writable folder) to the share sheet.
    static void Open_Share_Sheet();
    static void getInstance();
};

class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(const std::string& propertyId);
    static void sendScreen(const std::string& screenName);
};

// The analytics property of this build.
const char* AnalyticsPropertyId();

// Posted (engine notification) when the host says the shared picture is saved: the screen
// that shared it tells the player.
inline constexpr const char* kPhotoSavedNotification = "Photo_Saved";

// Registers the four native callbacks (ScaleMyView, isAdColonyAdAvailable, AdColonyVideoShown,
// saveShareCallback) with the engine's host bridge.
void RegisterNativeCallbacks();

// What the host's ScaleMyView callback does with its text. Text that is not a whole number in
// 10..100 is ignored (logged): a garbled message must not shrink the game out of sight.
void ScaleMyView(const std::string& text);
