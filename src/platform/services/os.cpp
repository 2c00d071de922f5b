// The operating system: links (recorded, then opened through SDL_OpenURL), identity,
// installed apps and network from the product settings.
#include "platform/services/os.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/services/config.h"

namespace lw {
namespace {

struct OsState {
  std::vector<std::string> links;
  std::function<bool(const std::string&)> opener;
  bool identitySet = false;
  std::string product;  // the program hands its identity in (ServiceConfig::Set)
  std::string id;
  std::string version;
  std::optional<std::vector<std::string>> installed;
  std::optional<bool> reachable;
};

OsState& S() {
  static OsState s;
  return s;
}

// The links of a run, the identity (applied again from the product settings on first
// use) and a test's overrides; the opener is the runtime's, installed and taken out by it.
const ClassState kOsState{ClassSingleton(
    "OS",
    [] {
      OsState fresh;
      fresh.opener = std::move(S().opener);
      S() = std::move(fresh);
    },
    [] {
      const OsState fresh;
      return S().links.empty() && !S().identitySet && !S().installed && !S().reachable &&
             S().id == fresh.id && S().product == fresh.product && S().version == fresh.version;
    },
    [] {
      S().links.push_back("left over");
      S().reachable = false;
    })};

OsState& Identity() { return S(); }

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool IsPackageId(const std::string& id) {
  if (id.empty() || id.front() == '.' || id.back() == '.') return false;
  // The unsigned char parameter matters, because isalnum has undefined behaviour for negative
  // values, which bytes above 127 can be in a plain char. "com.app_1" passes; "com/app" does not.
  return std::all_of(id.begin(), id.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

}  // namespace

void OS::OpenURL(const std::string& url) {
  if (url.empty()) {
    Log::Warning("open link: empty address ignored");
    return;
  }
  S().links.push_back(url);
  // Bounds the record: the 1025th link pushes out the oldest one, and the order of the rest is
  // kept.
  if (S().links.size() > 1024) S().links.erase(S().links.begin());
  // The link is already recorded by now, so one the opener turns down still shows in
  // OpenedLinks().
  if (S().opener && !S().opener(url)) Log::Warning("could not open " + url);
}

const std::vector<std::string>& OS::openedLinks() { return S().links; }
void OS::ClearOpenedLinks() { S().links.clear(); }
void OS::SetOpener(std::function<bool(const std::string&)> opener) {
  S().opener = std::move(opener);
}

bool OS::IsOpenableLink(const std::string& url) {
  const bool scheme = StartsWith(url, "https://") || StartsWith(url, "http://") ||
                      StartsWith(url, "market://") || StartsWith(url, "mailto:");
  return scheme && std::none_of(url.begin(), url.end(),
                                [](unsigned char c) { return std::iscntrl(c) || c == ' '; });
}

std::function<bool(const std::string&)> OS::SystemOpener() {
  return [](const std::string& url) {
    if (!IsOpenableLink(url)) {
      Log::Warning("open link: refused " + url + " (not a web, store or mail link)");
      return false;
    }
    // The system's own opener (an intent on a phone; on Linux xdg-open, started without a
    // shell and not waited for, so the link is one argument whatever it holds).
    if (SDL_OpenURL(url.c_str()) != 0) {
      Log::Warning(std::string("open link: ") + SDL_GetError());
      return false;
    }
    return true;
  };
}

std::string OS::productName() { return Identity().product; }
std::string OS::identifier() { return Identity().id; }
std::string OS::version() { return Identity().version; }
void OS::SetIdentity(std::string productName, std::string identifier, std::string version) {
  S().identitySet = true;
  S().product = std::move(productName);
  S().id = std::move(identifier);
  S().version = std::move(version);
}

bool OS::IsAppInstalled(const std::string& packageId) {
  if (!IsPackageId(packageId)) throw std::invalid_argument("not a package id: '" + packageId + "'");
  const std::vector<std::string>& list =
      S().installed ? *S().installed : ServiceConfig::services().installedApps;
  return std::find(list.begin(), list.end(), packageId) != list.end();
}

bool OS::internetReachable() {
  return S().reachable ? *S().reachable : ServiceConfig::services().network;
}

void OS::SetInstalledApps(std::optional<std::vector<std::string>> packages) {
  S().installed = std::move(packages);
}

void OS::SetInternetReachable(std::optional<bool> reachable) { S().reachable = reachable; }

}  // namespace lw
