// The rotation step shared by both cross-promotion banners: move the position counter to
// the next promoted game that is not installed, wrapping at the end, and say which
// picture to show. The counter then points just past the game on show. Installed checks
// go through IsAppInstalled (a failing query counts as not installed).
// Depends on platform/services/os.h and platform/core/log.h.
#pragma once

#include <string>
#include <vector>

namespace promotion {

// One step: returns the index of the picture to show; c and k are the position and
// cross-check counters, advanced in place.
int RotationStep(const std::vector<std::string>& packages, int& c, int& k);

// The installed-app check with its log lines: " ********LaunchOtherApp ", and "exception"
// with the message when the query fails (then false).
bool IsAppInstalled(const std::string& bundleID);

// The entry a link opener uses: c − 1, or 0 while c is 0; -1 when the list has no such
// entry (logged).
int LinkIndex(int c, std::size_t count, const char* what);

}  // namespace promotion
