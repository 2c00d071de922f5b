// The rotation step and the installed-app check of the promotion banners.
#include "promotion/promotion_rotation.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/services/os.h"

namespace promotion {

int RotationStep(const std::vector<std::string>& packages, int& c, int& k) {
  const int n = static_cast<int>(packages.size());
  if (c < 0) c = 0;
  while (true) {
    if (c < n) {
      // Stops with c on the first game not installed. With two packages and only the first
      // installed, c and k go from 0 to 1 and the call returns 1, leaving c at 2.
      if (!IsAppInstalled(packages[c])) break;
      ++c;
      ++k;
      continue;
    }
    // k counts the games skipped since the last wrap. Below n, the pass began midway or showed
    // something, so one fresh pass from 0 follows, and that one must end. An empty list lands here
    // at once and returns 0.
    if (k >= n) {  // every game is installed
      c = 0;
      k = 0;
      return 0;
    }
    c = 0;
    k = 0;
  }
  return c++;
}

bool IsAppInstalled(const std::string& bundleID) {
  lw::Log::Info(" ********LaunchOtherApp ");
  try {
    return lw::OS::IsAppInstalled(bundleID);
  } catch (const std::exception& e) {
    lw::Log::Info(std::string("exception") + e.what());
    return false;
  }
}

int LinkIndex(int c, std::size_t count, const char* what) {
  const int index = c == 0 ? 0 : c - 1;
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    lw::Log::Warning(std::string(what) + ": no link " + std::to_string(index) + " (" +
                     std::to_string(count) + " set)");
    return -1;
  }
  return index;
}

}  // namespace promotion
