// The operating system as the game sees it: open a link (browser, store or mail), the
// application's id, version and product name, whether another application is installed,
// and whether the device reports internet reachability. Links are recorded in order (the
// headless summary reports them) and, when an opener is set, handed to it; headless runs
// set none, the desktop sets SystemOpener(). Identity, installed apps and network come
// from the service settings the program hands in (config.h) unless a test sets them; the
// identity is empty before that.
// Main thread only. Depends on core/log.h, services/config.h and SDL2 (the .cpp only).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lw {

class OS {
 public:
  // Opens an address in the browser, store or mail application.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedLinks();
  static void ClearOpenedLinks();
  // How links are really opened (the desktop back-end sets one; headless runs none).
  static void SetOpener(std::function<bool(const std::string&)> opener);
  // Hands http(s), market and mailto links to the system (SDL_OpenURL: an intent on a
  // phone, xdg-open without a shell on Linux); any other scheme is refused with a warning
  // line.
  static std::function<bool(const std::string&)> SystemOpener();
  // True for the schemes SystemOpener passes on, with no control characters.
  static bool IsOpenableLink(const std::string& url);

  static std::string productName();
  static std::string identifier();
  static std::string version();
  static void SetIdentity(std::string productName, std::string identifier, std::string version);

  // Whether an application with this package id is installed (the settings' list of
  // installed apps on desktop). Throws std::invalid_argument for a text that is not a
  // package id, as the phone's package query does.
  static bool IsAppInstalled(const std::string& packageId);
  // False when the device reports that the internet is not reachable.
  static bool internetReachable();
  // Test and tool overrides of the settings; nullopt goes back to the settings.
  static void SetInstalledApps(std::optional<std::vector<std::string>> packages);
  static void SetInternetReachable(std::optional<bool> reachable);
};

}  // namespace lw
