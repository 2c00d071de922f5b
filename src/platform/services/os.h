// The operating system as the game sees it: open a link, the application's id, version
// and product name. Links are recorded in order (the headless summary reports them) and,
// when a desktop opener is set, handed to it. Depends on core/log.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lw {

class OS {
 public:
  // Opens an address in the browser, store or mail application.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedLinks();
  static void ClearOpenedLinks();
  // How links are really opened (the desktop back-end sets one; headless runs none).
  static void SetOpener(std::function<bool(const std::string&)> opener);

  static std::string productName();
  static std::string identifier();
  static std::string version();
  static void SetIdentity(std::string productName, std::string identifier, std::string version);
};

}  // namespace lw
