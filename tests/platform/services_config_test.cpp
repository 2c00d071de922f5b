// Product settings, the OS helpers that read them, and the wall clock's text form.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "framework/product_config.h"
#include "platform/services/os.h"
#include "platform/services/wall_clock.h"
#include "testkit/test_world.h"

namespace {

// Fixture for the tests that change process-wide state. ProductConfig and the lw::OS overrides
// outlive a single test, so whatever one test sets would be seen by the next unless the destructor
// puts it back. The log capture is a member, so it is already recording when a test body starts
// and its warning counts cover the loading calls.
class ServicesConfigTest : public ::testing::Test {
 protected:
  // Clears the settings and both OS overrides, where nullopt means no override. Members are
  // destroyed after this body, so the capture is still alive while the state is reset.
  ~ServicesConfigTest() override {
    ProductConfig::Reset();
    lw::OS::SetInstalledApps(std::nullopt);
    lw::OS::SetInternetReachable(std::nullopt);
  }
  lw::testkit::LogCapture log;
};

// Compares the loaded file field by field with a default-constructed ProductSettings, so a value
// changed in one place and not in the other fails here.
TEST_F(ServicesConfigTest, TheShippedFileHoldsTheBuiltInValuesWithEveryDeveloperSwitchOff) {
  const auto path = ProductConfig::Locate();
  ASSERT_TRUE(path) << "config/leanway.json is found from the build";
  ASSERT_TRUE(ProductConfig::LoadFile(*path));
  const ProductSettings& file = ProductConfig::Get();
  const ProductSettings defaults;
  EXPECT_EQ(file.app.identifier, defaults.app.identifier);
  EXPECT_EQ(file.app.version, defaults.app.version);
  EXPECT_EQ(file.links.storePageUrlPrefix, defaults.links.storePageUrlPrefix);
  EXPECT_EQ(file.links.developerPageUrl, defaults.links.developerPageUrl);
  EXPECT_EQ(file.links.socialPageUrl, defaults.links.socialPageUrl);
  EXPECT_EQ(file.links.feedbackEmailAddress, defaults.links.feedbackEmailAddress);
  EXPECT_EQ(file.links.feedbackSubject, defaults.links.feedbackSubject);
  EXPECT_EQ(file.links.quitPromoLink1, defaults.links.quitPromoLink1);
  EXPECT_EQ(file.links.quitPromoLink2, defaults.links.quitPromoLink2);
  // The sizes have to match before the loop, which indexes both lists with the same counter.
  ASSERT_EQ(file.links.promotedGames.size(), defaults.links.promotedGames.size());
  for (std::size_t i = 0; i < file.links.promotedGames.size(); ++i) {
    EXPECT_EQ(file.links.promotedGames[i].package, defaults.links.promotedGames[i].package);
    EXPECT_EQ(file.links.promotedGames[i].bannerLink, defaults.links.promotedGames[i].bannerLink);
  }
  EXPECT_EQ(file.ads.rewardedAdUnitId, defaults.ads.rewardedAdUnitId);
  // These expectations name the value itself instead of the built-in one, so changing the file and
  // the default together still fails.
  EXPECT_EQ(file.ads.rewardDelaySeconds, 120);
  EXPECT_EQ(file.developer.walletKeyCoins, 100000);
  EXPECT_FALSE(file.developer.walletDeveloperKeys);
  EXPECT_FALSE(file.developer.activateCheats);
  EXPECT_FALSE(file.developer.contextLossKey);
  EXPECT_EQ(file.services.consentStatus, lw::ConsentStatus::NotRequired);
  EXPECT_TRUE(file.services.network);
  // A prefix has to stop right after "?id=", because a package id follows directly, as in
  // "details?id=com.leanway.game".
  EXPECT_TRUE(file.links.storePageUrlPrefix.ends_with("?id="));
  EXPECT_EQ(log.warnings(), 0);
}

// One document mixes good and bad values in every section, which shows that a bad field costs
// neither its neighbours nor the rest of the file. The six refused ones are identifier,
// promotedGames, rewardDelaySeconds, activateCheats, fillRate and consentStatus.
TEST_F(ServicesConfigTest, BadValuesKeepTheirDefaultWithAWarningAndGoodOnesAreRead) {
  const auto root = nlohmann::json::parse(R"({
    "app": {"version": "2.3.4", "identifier": 7},
    "links": {"feedbackSubject": "Ride Feed Back", "promotedGames": "none"},
    "ads": {"rewardDelaySeconds": -5, "rewardedAdUnitId": "unit-x"},
    "developer": {"activateCheats": "yes", "walletDeveloperKeys": true},
    "services": {"fillRate": 1.5, "loadLatencySeconds": 2, "consentStatus": "maybe",
                 "network": false, "installedApps": ["com.a.b"]}
  })");
  const ProductSettings s = ProductConfig::Parse(root);
  const ProductSettings d;
  EXPECT_EQ(s.app.version, "2.3.4");
  EXPECT_EQ(s.app.identifier, d.app.identifier);
  EXPECT_EQ(s.links.feedbackSubject, "Ride Feed Back");
  EXPECT_EQ(s.links.promotedGames.size(), d.links.promotedGames.size());
  // A number of the right type can still be refused: -5 is no delay, so the field stays at 120.
  EXPECT_EQ(s.ads.rewardDelaySeconds, 120);
  EXPECT_EQ(s.ads.rewardedAdUnitId, "unit-x");
  EXPECT_FALSE(s.developer.activateCheats);
  EXPECT_TRUE(s.developer.walletDeveloperKeys);
  // 1.5 is refused as a rate and the field reads 1.0, while the whole number 2 is accepted for the
  // floating-point latency below.
  EXPECT_EQ(s.services.fillRate, 1.0);
  EXPECT_EQ(s.services.loadLatencySeconds, 2.0);
  EXPECT_EQ(s.services.consentStatus, lw::ConsentStatus::NotRequired);
  EXPECT_FALSE(s.services.network);
  EXPECT_EQ(s.services.installedApps, (std::vector<std::string>{"com.a.b"}));
  // One warning for each refused field and none for the good ones; a seventh would mean that a
  // valid value was complained about.
  EXPECT_EQ(log.warnings(), 6);
  EXPECT_TRUE(log.Contains("app.identifier", lw::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("services.consentStatus", lw::LogLevel::Warning));
}

TEST_F(ServicesConfigTest, AnUnreadableFileLeavesTheDefaultsInUse) {
  lw::testkit::TempFolder dir;
  {
    // The inner block closes the stream, so the text is on disk before LoadFile opens the file.
    std::ofstream out(dir / "leanway.json");
    out << "{ not json";
  }
  EXPECT_FALSE(ProductConfig::LoadFile(dir / "leanway.json"));
  // A failed load still leaves usable settings behind Get, so callers need no separate path for a
  // broken file.
  EXPECT_EQ(ProductConfig::Get().app.identifier, ProductSettings::DefaultIdentity().identifier);
  EXPECT_TRUE(log.Contains("cannot read", lw::LogLevel::Warning));
}

// The engine knows no product: a bare engine's services have no identity and no video
// cards, and the program's runtime hands in the settings file's at its start.
TEST_F(ServicesConfigTest, TheServicesHoldTheProductOnlyOnceTheProgramHandsItIn) {
  {
    // The bare engine ends with this block, before the test world brings up its own.
    lw::Engine bare;
    EXPECT_EQ(lw::OS::identifier(), "");
    EXPECT_EQ(lw::OS::productName(), "");
    EXPECT_TRUE(lw::ServiceConfig::services().videoCards.empty());
  }
  // Constructing the world starts the program's runtime, and that is the step that reads the
  // settings file and passes identity and video cards to the services.
  lw::testkit::TestWorld world;
  EXPECT_FALSE(ProductConfig::source().empty()) << "the runtime read the settings file";
  EXPECT_EQ(lw::OS::identifier(), ProductSettings::DefaultIdentity().identifier);
  EXPECT_EQ(lw::OS::productName(), ProductSettings::DefaultIdentity().productName);
  ASSERT_EQ(lw::ServiceConfig::services().videoCards.size(),
            ProductSettings::DefaultServices().videoCards.size());
  EXPECT_EQ(lw::ServiceConfig::services().videoCards[0].title,
            ProductSettings::DefaultServices().videoCards[0].title);
}

TEST_F(ServicesConfigTest, IdentityInstalledAppsAndNetworkComeFromTheSettings) {
  ProductSettings s;
  s.app.version = "9.8.7";
  s.services.installedApps = {"com.leanway.snowtrail"};
  s.services.network = false;
  // Nothing reaches the OS helpers until Set; before it, s is just a local value.
  ProductConfig::Set(s);
  EXPECT_EQ(lw::OS::version(), "9.8.7");
  EXPECT_TRUE(lw::OS::IsAppInstalled("com.leanway.snowtrail"));
  EXPECT_FALSE(lw::OS::IsAppInstalled("com.leanway.dunerally"));
  EXPECT_FALSE(lw::OS::internetReachable());
  // An explicit override wins over the network switch in the settings, which is still false here.
  // The fixture's destructor removes it again.
  lw::OS::SetInternetReachable(true);
  EXPECT_TRUE(lw::OS::internetReachable());
  // Not a package id: the query fails as the phone's does.
  EXPECT_THROW(lw::OS::IsAppInstalled(""), std::invalid_argument);
  // An id that is well formed but not listed gives false, as above; a malformed one throws, so the
  // two outcomes can't be confused.
  EXPECT_THROW(lw::OS::IsAppInstalled("com.x; rm -rf"), std::invalid_argument);
}

// The scheme decides first: web, market and mailto links pass, while file, javascript and a bare
// option such as "--help" do not. A space or a line break is refused even in an https link.
TEST(ServicesOs, OnlyWebStoreAndMailLinksAreHandedToTheSystem) {
  struct Case {
    std::string url;
    bool openable;
  };
  const std::vector<Case> cases = {
      {"https://play.google.com/store/apps/details?id=com.leanway.game", true},
      {"http://leanway.example/social", true},
      {"market://details?id=com.leanway.game", true},
      {"mailto:feedback@leanway.example?subject=Leanway%20Feed%20Back", true},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"https://leanway.example/a b", false},
      {"https://leanway.example/\nrm", false},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lw::OS::IsOpenableLink(c.url), c.openable) << c.url;
}

// The system's opener gets the link as one argument; a refused link never reaches it.
TEST(ServicesOs, TheSystemOpenerHandsTheLinkToTheSystemAsOneArgument) {
  lw::testkit::TempFolder dir;
  const std::filesystem::path opened = dir / "opened.txt";
  const std::filesystem::path fake = dir / "xdg-open";
  std::ofstream(fake) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << opened.string()
                      << ".part' && mv '" << opened.string() << ".part' '" << opened.string()
                      << "'\n";
  // Without the execute bit the script would be passed over in the PATH search.
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  lw::testkit::ScopedEnv onPath("PATH", dir.path().string() + ":" + (path ? path : ""));

  const auto opener = lw::OS::SystemOpener();
  EXPECT_FALSE(opener("file:///etc/passwd"));
  // Full of characters a shell would act on: &, ;, quotes, backticks and a command substitution.
  // ${IFS} takes the place of a space, since a link with a real space is refused.
  const std::string link = "https://leanway.example/a?b=1&c=$(touch${IFS}x);d'e\"f`g`";
  EXPECT_TRUE(opener(link));
  // The opener does not wait for the program it starts; the bound only ends a hang.
  for (int n = 0; n < 1000 && !std::filesystem::exists(opened); ++n) {
    // 1000 rounds of 10 ms give the started program about ten seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(opened);
  const std::string seen(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(seen, "1|" + link + "\n");
  // Had a shell expanded the link, its touch command would have left a file named x in the working
  // directory.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "x"));
}

TEST(ServicesWallClock, TheStoredTextReadsBackToTheWholeSecond) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::string text = lw::WallClock::FormatLocal(now);
  // Ten characters of date, one space and eight of time, as in "12/23/2026 10:00:00".
  EXPECT_EQ(text.size(), 19u) << text;
  const auto back = lw::WallClock::ParseLocal(text);
  ASSERT_TRUE(back);
  // ParseLocal can return whole seconds at best, so the starting moment is floored before the
  // comparison.
  EXPECT_EQ(*back, floor<seconds>(now)) << "the fraction of a second is dropped";
  EXPECT_EQ(lw::WallClock::FormatLocal(*back), text);
}

// Covers wrong shapes and also well-shaped texts that name no real moment, such as month 13,
// February 31 or hour 25. Text after a complete time and a non-digit in the last place are refused
// too, so a valid beginning is not enough.
TEST(ServicesWallClock, AnythingButItsOwnFormatIsRefused) {
  for (const std::string bad :
       {"", "garbage", "12/23/2026", "13/01/2026 10:00:00", "02/31/2026 10:00:00",
        "12/23/2026 25:00:00", "12/23/2026 10:00:00 extra", "2026-12-23T10:00:00",
        "12/23/2026 10:00:0x"}) {
    EXPECT_FALSE(lw::WallClock::ParseLocal(bad)) << bad;
  }
}

// libstdc++'s clock counts nanoseconds in 64 bits, so it ends in April 2262; a later text
// would overflow it. libc++'s would hold it, but refuses it too: the same on every build.
TEST(ServicesWallClock, OnlyMomentsTheClockCanHoldAreRead) {
  // The first text lies just past the clock's end on April 11, 2262 UTC, late enough to be out of
  // range in whatever time zone the test runs.
  for (const std::string late : {"04/12/2262 23:59:59", "01/01/2263 00:00:00",
                                 "06/15/5000 12:00:00", "12/31/9999 23:59:59"}) {
    EXPECT_FALSE(lw::WallClock::ParseLocal(late)) << late;
  }
  // The start of 2262 is about a hundred days before the limit, so the refusal must not cover the
  // whole year.
  for (const std::string fine : {"01/01/2000 00:00:00", "01/01/2262 00:00:00"}) {
    const auto t = lw::WallClock::ParseLocal(fine);
    ASSERT_TRUE(t) << fine;
    EXPECT_EQ(lw::WallClock::FormatLocal(*t), fine);
  }
}

}  // namespace
