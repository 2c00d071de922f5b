// The keys of the saved state, one named constant per key, with the value kind and what
// a read gets when the key is absent; composed keys ("Car" + index, ...) are functions.
// Also the values the on/off settings, markers and ownership flags are written with.
// Depends on nothing but the standard library (and the engine log for bad indices).
#pragma once

#include <string>

namespace PrefKeys {

// Values of on/off settings and markers, ownership flags and the two mute settings.
inline constexpr int kOn = 3;  // on / done ("Vibrate", "ShowDistance", "FirstHelp", ...)
inline constexpr int kOff = 0;
inline constexpr int kOwned = 1;    // "Car" + i, "Location" + i, "UnlockAllCars", ...
inline constexpr int kPresent = 1;  // what the presence-only keys are written with
inline constexpr int kSoundOn = 0;  // "BG" and "Sounds" are inverted: 0 on ...
inline constexpr int kMuted = 1;    // ... and 1 muted

// Wallet and progression.
inline constexpr const char* TotalCurrency = "TotalCurrency";          // int, absent 0
inline constexpr const char* ONETIMECASH = "ONETIMECASH";              // int, presence only
inline constexpr const char* UnlockAll = "UnlockAll";                  // int, absent 0
inline constexpr const char* UnlockAllCars = "UnlockAllCars";          // int, absent 0
inline constexpr const char* UnlockLoationAll = "UnlockLoationAll";    // int, absent 0
inline constexpr const char* UnlockAllLocation = "UnlockAllLocation";  // int, absent 0
inline constexpr const char* BestScore = "BestScore";                  // int, absent 0

// Choices for the next ride.
inline constexpr const char* CurrentCar = "CurrentCar";                // int, absent 0
inline constexpr const char* CurrentLocation = "CurrentLocation";      // int, absent 0
inline constexpr const char* GameMode = "GameMode";                    // int, absent 0
inline constexpr const char* VrMode = "VrMode";                        // int, absent 0
inline constexpr const char* SelectedDriveType = "SelectedDriveType";  // int, absent 0

// Controls.
inline constexpr const char* ControllerType = "ControllerType";      // int, absent 0
inline constexpr const char* SteerMode = "SteerMode";                // int, absent 0
inline constexpr const char* ThrottleMode = "ThrottleMode";          // int, absent 0
inline constexpr const char* SteerSpeed = "SteerSpeed";              // float, absent 0.0
inline constexpr const char* Controller = "Controller";              // int, absent 0
inline constexpr const char* RealisticControl = "RealisticControl";  // int, absent 0
inline constexpr const char* Difficulty = "Difficulty";              // int, absent 0
inline constexpr const char* LevelID = "LevelID";                    // int, absent 0

// Audio and display.
inline constexpr const char* BG = "BG";                          // int, absent 0 (music on)
inline constexpr const char* Sounds = "Sounds";                  // int, absent 0 (effects on)
inline constexpr const char* MusicVolume = "MusicVolume";        // float, absent 0.0
inline constexpr const char* FXVolume = "FXVolume";              // float, absent 0.0
inline constexpr const char* EngineVolume = "EngineVolume";      // float, absent 0.0
inline constexpr const char* Vibrate = "Vibrate";                // int, absent 0
inline constexpr const char* ShowDistance = "ShowDistance";      // int, absent 0
inline constexpr const char* CoinAudio = "CoinAudio";            // int, absent 0
inline constexpr const char* Resolution = "Resolution";          // int, absent 0
inline constexpr const char* Quality = "Quality";                // int, absent 0
inline constexpr const char* LanguageNumber = "LanguageNumber";  // int, absent 0
// The share of the screen's width kept clear at its left and right edges for a display
// cutout (a phone held in landscape may be turned either way round).
inline constexpr const char* SafeAreaMargin = "SafeAreaMargin";  // float, absent 0.0

// Markers, help and counters.
inline constexpr const char* FirstTime = "FirstTime";  // int, presence only
// Written with the first-run block and erased in the frame the first-run VR popup's bonus
// is granted (one commit), so the bonus is claimable until granted and granted only once.
inline constexpr const char* VRBonusPending = "VRBonusPending";        // int, presence only
inline constexpr const char* Music = "Music";                          // int, absent 0
inline constexpr const char* Level0 = "Level0";                        // int, absent 0
inline constexpr const char* DriveType0 = "DriveType0";                // int, absent 0
inline constexpr const char* Bike0 = "Bike0";                          // int, absent 0
inline constexpr const char* FirstHelp = "FirstHelp";                  // int, absent 0
inline constexpr const char* AlreadyShownCount = "AlreadyShownCount";  // int, absent 0
inline constexpr const char* RateUsDone = "RateUsDone";                // int, absent 0
inline constexpr const char* number = "number";                        // int, absent 0

// Texts.
inline constexpr const char* Time = "Time";            // text, absent empty
inline constexpr const char* nextLevel = "nextLevel";  // text, absent kNextLevelDefault
inline constexpr const char* kNextLevelDefault = "Level_2";
// The loading screen reads the scene to load from the key named by its `value` field.
inline constexpr const char* GamePlay = "GamePlay";  // text, absent kGamePlayDefault
inline constexpr const char* kGamePlayDefault = "GamePlay";

// Composed keys: prefix + index in plain decimal digits. A negative index is a caller's
// fault; it is logged and taken as 0.
std::string Car(int index);          // "Car" + bike index; int, absent 0
std::string Location(int index);     // "Location" + location index; int, absent 0
std::string Level(int number);       // "Level" + number; int, absent 0
std::string LevelVideo(int number);  // "Level_" + number, unlocked by video; int, absent 0

}  // namespace PrefKeys
