// The script of a first-time player's way from the menu to a ride: past the VR
// introduction, the first bike, the first mode and location, on the phone screen. The
// menu flow test and the menu benchmark both ride it. Header only: the benchmarks use it
// without the test kit's library.
#pragma once

#include <string>

namespace lw::testkit {

// From the main menu through the garage, modes, locations and VR choice into Level1.
inline const std::string kMainMenuToLevel1 = R"(press Btn_Next
wait 0.3
press Bike_0
wait 1.5
press Mode_0
wait 0.3
press ModeNext
wait 0.3
press Location_0
wait 0.5
press ChoosePhone
press VRPanelNext
await scene Level1 20
)";

inline const std::string kMenuToLevel1 = R"(
await scene Menu 10
await active MainMenu_Panel
wait 0.3
press FirtTime_VRMode
)" + kMainMenuToLevel1;

}  // namespace lw::testkit
