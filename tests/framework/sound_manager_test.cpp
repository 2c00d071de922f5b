// The sound controller: pool and loop lists made on creation, one-shot requests through
// the hub (pool reuse, the dedicated coin source, name containment, missing clips), the
// menu music loop, the two mute settings and the master-volume switches.
#include "framework/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/sounds.h"
#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "platform/audio/audio.h"
#include "platform/store/store.h"
#include "testkit/test_world.h"

namespace {

// Each test gets its own world, and the controller is reached in two ways: through events raised
// on the KiteEvents hub, and through its public lists, which show the source that was chosen.
class SoundControllerTest : public ::testing::Test {
 protected:
  // A controller with the menu's one-shot table, two loop children and `presetPool`
  // pool sources given by the scene.
  SoundController* Make(int presetPool = 0, std::vector<SoundsAndName> table = {}) {
    // The controller is added before its sources and table are filled in, so its set-up must wait
    // for EndBuild. Without the bracket it would see empty lists, and a preset of 5 would not be
    // counted as 5.
    engine().BeginBuild();
    root = engine().CreateGameObject("Sound");
    for (const char* loop : {"MainMenuMusic", "GamePlayBgMusic"}) {
      auto* child = engine().CreateGameObject(std::string("Loop_") + loop, root->transform());
      auto* source = child->AddComponent<lw::AudioSource>();
      source->clip = lw::MakeClip(loop, 8);
    }
    auto* sc = root->AddComponent<SoundController>();
    for (int i = 0; i < presetPool; ++i) {
      // Pool sources sit on the root itself, while loop sources sit on child objects. The gathered
      // loop list stays at two whatever the preset, so root sources are not taken for loops.
      sc->audioSources.emplace_back(root->AddComponent<lw::AudioSource>());
    }
    // An empty table stands for the default one, so a test cannot ask for a controller without
    // entries through this helper.
    if (table.empty()) {
      table = {{"Click", lw::MakeClip("Click", 1), 0.4f},
               {"Scroll", lw::MakeClip("Scroll", 1), 0.6f},
               {"CoinIncrement", lw::MakeClip("CoinIncrement", 0.1f), 0.8f},
               {"DownloadReward", lw::MakeClip("DownloadReward", 2), 0.5f}};
    }
    sc->SingleShotSounds = std::move(table);
    engine().EndBuild();
    return sc;
  }
  static void OneShot(const KiteSender& name) {
    KiteEvents::Raise(KiteEvents::PlaySingleShotSound, name);
  }
  // Gives the one-shot count of each source in pool order, so a test can compare the whole
  // distribution at once and see which source took a sound.
  static std::vector<std::uint64_t> ShotsPerSource(const SoundController* sc) {
    std::vector<std::uint64_t> shots;
    for (const auto& s : sc->audioSources) shots.push_back(s->oneShotCount());
    return shots;
  }
  // Loops follow the order in which Make creates the children: 0 is the menu music and 1 the ride
  // music. The index is not checked, so assert the list size first where it is in doubt.
  lw::AudioSource* Loop(const SoundController* sc, int i) const { return sc->loopSounds[i].get(); }

  lw::Engine& engine() { return world.engine(); }

  lw::testkit::TestWorld world;
  lw::GameObject* root = nullptr;
};

TEST_F(SoundControllerTest, CreationTopsUpThePoolAndGathersSilentLoops) {
  struct Case {
    int preset;
    size_t poolAfter;
  };
  // The top-up adds six sources rather than filling up to six: 0 becomes 6 and 4 becomes 10, while
  // a list that already has 5 is left alone.
  for (const Case c : {Case{0, 6}, Case{4, 10}, Case{5, 5}}) {
    SoundController* sc = Make(c.preset);
    EXPECT_EQ(sc->audioSources.size(), c.poolAfter) << c.preset;
    for (const auto& s : sc->audioSources) EXPECT_EQ(s->gameObject(), root);
    ASSERT_EQ(sc->loopSounds.size(), 2u);
    EXPECT_EQ(Loop(sc, 0)->gameObject()->name, "Loop_MainMenuMusic");
    for (const auto& loop : sc->loopSounds) {
      EXPECT_TRUE(loop->loop);
      EXPECT_FALSE(loop->enabled());
      EXPECT_FALSE(loop->isPlaying());  // play-on-awake sources stay silent
    }
    // The old controller has to be gone before the next round builds another, or two would answer
    // the same hub events.
    engine().Destroy(root);
    world.Step(1);
  }
  EXPECT_TRUE(lw::AudioLog::started().empty());
}

TEST_F(SoundControllerTest, ALoopListOfFourSetByTheSceneIsKept) {
  // Built by hand because Make always creates two loop children, and this test needs its own list
  // of four beside a child that is switched off.
  engine().BeginBuild();
  root = engine().CreateGameObject("Sound");
  auto* sc = root->AddComponent<SoundController>();
  auto* inactive = engine().CreateGameObject("Loop_Hidden", root->transform());
  inactive->AddComponent<lw::AudioSource>();
  inactive->SetActive(false);
  for (int i = 0; i < 4; ++i) {
    auto* child = engine().CreateGameObject("Set" + std::to_string(i), root->transform());
    sc->loopSounds.emplace_back(child->AddComponent<lw::AudioSource>());
  }
  engine().EndBuild();
  ASSERT_EQ(sc->loopSounds.size(), 4u);
  EXPECT_EQ(sc->loopSounds[0]->gameObject()->name, "Set0");

  // Three or fewer are gathered again from the active children only.
  sc->loopSounds.resize(3);
  // The gathering replaces the list instead of adding to it: the three kept entries plus four
  // found children would otherwise make seven. The same call renames the root object from "Sound".
  sc->SetUpData();
  EXPECT_EQ(root->name, "SoundController");
  EXPECT_EQ(sc->loopSounds.size(), 4u);
  for (const auto& loop : sc->loopSounds) EXPECT_NE(loop->gameObject(), inactive);
}

TEST_F(SoundControllerTest, SevenClicksFillTheSixIdleSourcesThenLayOnTheFirst) {
  SoundController* sc = Make();
  // No time passes between the requests, so each 1 s click is still sounding when the next
  // arrives. Clicks one to six take sources 0 to 5, and the seventh goes back to source 0, giving
  // it 2.
  for (int i = 0; i < 7; ++i) OneShot("Click");
  EXPECT_EQ(ShotsPerSource(sc), (std::vector<std::uint64_t>{2, 1, 1, 1, 1, 1}));
  for (const auto& s : sc->audioSources) EXPECT_FLOAT_EQ(s->volume, 0.4f);

  // A source whose sound is over is reused, first idle one first.
  world.StepSeconds(1.1);
  OneShot("Scroll");
  EXPECT_EQ(ShotsPerSource(sc), (std::vector<std::uint64_t>{3, 1, 1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(sc->audioSources[0]->volume, 0.6f);
  EXPECT_EQ(sc->audioSources.size(), 6u);  // no source is made per sound
  // Seven clicks and one scroll make eight starts, so the sound laid on a busy source was really
  // played and not dropped.
  EXPECT_EQ(lw::AudioLog::started().size(), 8u);
}

TEST_F(SoundControllerTest, AllBusyLaysTheSoundOnTheFirstWithoutTouchingItsVolume) {
  SoundController* sc = Make();
  // Six scrolls leave each source busy at volume 0.6. The click's own 0.4 must not be applied to
  // source 0, since that would also change the scroll still playing there.
  for (int i = 0; i < 6; ++i) OneShot("Scroll");
  OneShot("Click");
  EXPECT_EQ(sc->audioSources[0]->lastOneShot(), "Click");
  EXPECT_FLOAT_EQ(sc->audioSources[0]->volume, 0.6f);
  // A stopped source is idle again even though its sound had time left.
  sc->audioSources[2]->Stop();
  OneShot("Click");
  // One scroll from the filling round and one click make two. The stopped source is preferred to
  // laying the click on source 0.
  EXPECT_EQ(sc->audioSources[2]->oneShotCount(), 2u);
}

TEST_F(SoundControllerTest, CoinSoundsAlwaysUseTheLastSource) {
  SoundController* sc = Make();
  OneShot("CoinIncrement");
  // The first coin clip lasts 0.1 s and is still sounding, and five other sources are idle, yet
  // the second one goes to the last source as well.
  OneShot("CoinIncrement");
  EXPECT_EQ(ShotsPerSource(sc), (std::vector<std::uint64_t>{0, 0, 0, 0, 0, 2}));
  EXPECT_FLOAT_EQ(sc->audioSources.back()->volume, 0.8f);
  // Even when that source is busy with another sound.
  world.StepSeconds(0.2);
  // The 0.2 s step outlasts the coin clip, so the last source is idle again and takes the sixth
  // click. That makes it busy at volume 0.4 for the request that follows.
  for (int i = 0; i < 6; ++i) OneShot("Click");
  EXPECT_EQ(sc->audioSources.back()->lastOneShot(), "Click");
  OneShot("Coin");  // a part of "CoinIncrement"
  // Two coins, one click and this coin make four. Unlike the ordinary fallback onto source 0, a
  // coin sound does set the volume of its busy source, from 0.4 back to 0.8.
  EXPECT_EQ(sc->audioSources.back()->oneShotCount(), 4u);
  EXPECT_EQ(sc->audioSources.back()->lastOneShot(), "CoinIncrement");
  EXPECT_FLOAT_EQ(sc->audioSources.back()->volume, 0.8f);
}

TEST_F(SoundControllerTest, EveryEntryContainingTheNamePlaysAndMissingClipsAreLogged) {
  SoundController* sc = Make(0, {{"CoinIncrement", nullptr, 0.5f},
                                 {"Click", lw::MakeClip("Click", 1), 0.5f},
                                 {"BigCoinIncrement", lw::MakeClip("Big", 1), 0.7f},
                                 {"ClickSoft", lw::MakeClip("ClickSoft", 1), 0.3f}});
  // Two entries contain the requested name. The first has no clip, which is logged, and the search
  // must still go on to the second.
  OneShot("CoinIncrement");
  EXPECT_TRUE(world.log().Contains("Audio clip was not attached to clipNamed : CoinIncrement"));
  // The audio log holds clip names, not table names: "BigCoinIncrement" plays the clip called
  // "Big".
  EXPECT_EQ(lw::AudioLog::started(), (std::vector<std::string>{"Big"}));

  lw::AudioLog::Clear();
  OneShot("Click");
  EXPECT_EQ(lw::AudioLog::started(), (std::vector<std::string>{"Click", "ClickSoft"}));
  // Click takes source 0 and ClickSoft source 1. "Big" is still sounding at this point, so it
  // cannot be on source 0: an entry whose name merely contains the coin name also uses the last
  // source.
  EXPECT_EQ(sc->audioSources[1]->lastOneShot(), "ClickSoft");

  // No match, a longer name, or no name: nothing.
  lw::AudioLog::Clear();
  // The entry must contain the request, not the reverse, so "ClickSofter" does not match
  // "ClickSoft". The empty sender needs its own check, because an empty text is contained in every
  // name and would start the whole table.
  for (const KiteSender& miss : {KiteSender("Horn"), KiteSender("ClickSofter"), KiteSender()}) {
    OneShot(miss);
  }
  EXPECT_TRUE(lw::AudioLog::started().empty());
}

TEST_F(SoundControllerTest, MenuMusicStartsFromTheBeginningAndStops) {
  SoundController* sc = Make();
  lw::AudioSource* music = Loop(sc, 0);
  KiteEvents::Raise(KiteEvents::PlayLoopSound, "MainMenuMusic");
  EXPECT_TRUE(music->enabled());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(Loop(sc, 1)->isPlaying());
  EXPECT_EQ(lw::AudioLog::started(), (std::vector<std::string>{"MainMenuMusic"}));
  world.StepSeconds(10);  // past its 8 s: it loops
  EXPECT_TRUE(music->isPlaying());
  // Ten seconds into an 8 s clip is about 2 s into the second round, so the restart below has a
  // position to reset.
  EXPECT_GT(music->time(), 1);
  // Loops are also found by a part of their name, and a second start while playing rewinds to 0
  // instead of being ignored.
  KiteEvents::Raise(KiteEvents::PlayLoopSound, "MainMenu");
  EXPECT_EQ(music->time(), 0);

  KiteEvents::Raise(KiteEvents::StopLoopSound, "MainMenuMusic");
  // Stopping also disables the source again, the state it had after creation.
  EXPECT_FALSE(music->enabled());
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundControllerTest, MuteSettings) {
  // The settings are changed after the controller exists, so they must be read at each request and
  // not kept from creation. For both keys 1 means muted.
  SoundController* sc = Make();
  // Effects off: no one-shot plays, the music still does.
  lw::PlayerPrefs::SetInt("Sounds", 1);
  OneShot("Click");
  OneShot("CoinIncrement");
  KiteEvents::Raise(KiteEvents::PlayLoopSound, "MainMenuMusic");
  EXPECT_EQ(lw::AudioLog::started(), (std::vector<std::string>{"MainMenuMusic"}));

  // Music off: a start does nothing, a stop still stops.
  lw::PlayerPrefs::SetInt("Sounds", 0);
  lw::PlayerPrefs::SetInt("BG", 1);
  KiteEvents::Raise(KiteEvents::PlayLoopSound, "GamePlayBgMusic");
  EXPECT_FALSE(Loop(sc, 1)->isPlaying());
  // This loop was started before the music was muted. If the mute check also guarded stops, it
  // could not be ended while "BG" is 1.
  KiteEvents::Raise(KiteEvents::StopLoopSound, "MainMenuMusic");
  EXPECT_FALSE(Loop(sc, 0)->isPlaying());
  OneShot("Click");
  EXPECT_EQ(lw::AudioLog::started().back(), "Click");
}

TEST_F(SoundControllerTest, MuteAndPlaySoundSwitchTheMasterVolume) {
  Make();
  KiteEvents::Raise(KiteEvents::MuteSound);
  // The switch acts on the listener's class-wide volume, so the volumes of the single sources stay
  // as they were set.
  EXPECT_EQ(lw::AudioListener::volume(), 0);
  KiteEvents::Raise(KiteEvents::playSound);
  EXPECT_EQ(lw::AudioListener::volume(), 1);
}

TEST_F(SoundControllerTest, AnswersOnlyWhileActive) {
  SoundController* sc = Make();
  // Deactivating must remove the listeners of all five events, and activating must bring them
  // back, or the click at the end would reach nobody.
  EXPECT_EQ(KiteEvents::ListenerCount(KiteEvents::PlaySingleShotSound), 1u);
  root->SetActive(false);
  for (KiteEvent* e :
       {&KiteEvents::playSound, &KiteEvents::MuteSound, &KiteEvents::PlaySingleShotSound,
        &KiteEvents::PlayLoopSound, &KiteEvents::StopLoopSound}) {
    EXPECT_EQ(KiteEvents::ListenerCount(*e), 0u) << e->name();
  }
  root->SetActive(true);
  OneShot("Click");
  EXPECT_EQ(sc->audioSources[0]->oneShotCount(), 1u);
}

TEST_F(SoundControllerTest, PlaysTheSynthesizedSoundsByName) {
  std::vector<SoundsAndName> table;
  for (const char* name : {"Click", "Scroll", "CoinIncrement", "DownloadReward"}) {
    table.push_back({name, art::Sound(name), 0.5f});
  }
  SoundController* sc = Make(0, table);
  // Click, Scroll and DownloadReward take sources 0, 1 and 2, while CoinIncrement goes to the last
  // one. That is why the long sound is looked for at index 2 and not at 3.
  for (const char* name : {"Click", "Scroll", "CoinIncrement", "DownloadReward"}) OneShot(name);
  EXPECT_EQ(lw::AudioLog::started(),
            (std::vector<std::string>{"Click", "Scroll", "CoinIncrement", "DownloadReward"}));
  // Each keeps its source busy for the clip's own length.
  world.StepSeconds(0.3);
  EXPECT_FALSE(sc->IsBusy(*sc->audioSources[0]));  // "Click", 0.05 s
  EXPECT_TRUE(sc->IsBusy(*sc->audioSources[2]));   // "DownloadReward", 1.8 s
  EXPECT_EQ(world.log().warnings(), 0);
}

}  // namespace
