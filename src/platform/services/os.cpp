#include "platform/services/os.h"

#include "platform/core/log.h"

namespace lw {
namespace {

struct OsState {
  std::vector<std::string> links;
  std::function<bool(const std::string&)> opener;
  std::string product = "Leanway";
  std::string id = "com.leanway.game";
  std::string version = "0.1.0";
};

OsState& S() {
  static OsState s;
  return s;
}

}  // namespace

void OS::OpenURL(const std::string& url) {
  if (url.empty()) {
    Log::Warning("open link: empty address ignored");
    return;
  }
  S().links.push_back(url);
  if (S().links.size() > 1024) S().links.erase(S().links.begin());
  if (S().opener && !S().opener(url)) Log::Warning("could not open " + url);
}

const std::vector<std::string>& OS::OpenedLinks() { return S().links; }
void OS::ClearOpenedLinks() { S().links.clear(); }
void OS::SetOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }
std::string OS::productName() { return S().product; }
std::string OS::identifier() { return S().id; }
std::string OS::version() { return S().version; }
void OS::SetIdentity(std::string productName, std::string identifier, std::string version) {
  S().product = std::move(productName);
  S().id = std::move(identifier);
  S().version = std::move(version);
}

}  // namespace lw
