// The event hub: listener order, copies at raise time, nested raises, Unsubscribe's
// last-match rule, payload text forms and receivers that vanish without unsubscribing.
#include "framework/kite_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kite_button.h"
#include "platform/core/engine.h"

namespace {

// Raises hub events at small receivers and compares the calls they record, in order, with the
// expected ones. Plain Listener objects and keyed lambdas subscribe to the shared PlayMenuTween
// event, which the fixture raises; the last two tests let engine components subscribe on
// activation and then deactivate or destroy them. Handlers append to this one list, so a single
// comparison shows who ran, how often and in which order. It outlives a test, so the fixture
// empties it first.
std::vector<std::string> calls;

// A plain receiver (not an engine object) with two handlers.
struct Listener {
  std::string id;
  void A(const KiteSender& s, const KiteEventArgs*) { calls.push_back(id + ".A"); }
  void B(const KiteSender& s, const KiteEventArgs*) { calls.push_back(id + ".B"); }
};

// Holds its subscription only while active, as every listener component does.
class ActiveListener : public lw::Behaviour {
 public:
  void Heard(const KiteSender& s, const KiteEventArgs*) {
    calls.push_back(name() + ":" + s.Text());
  }

 protected:
  void OnEnable() override {
    KiteEvents::Subscribe(KiteEvents::VRModeChange, this, &ActiveListener::Heard);
  }
  // Must name the same event, receiver and handler as OnEnable. An entry left behind would stay
  // beside the one the next activation adds, and one raise would call Heard twice.
  void OnDisable() override {
    KiteEvents::Unsubscribe(KiteEvents::VRModeChange, this, &ActiveListener::Heard);
  }
};

// Subscribes and never unsubscribes.
class ForgetfulListener : public lw::Behaviour {
 public:
  void Heard(const KiteSender& s, const KiteEventArgs*) { calls.push_back(name()); }

 protected:
  // Adds one entry by member function and one by key, so both kinds are tested when the receiver
  // is destroyed.
  void OnEnable() override {
    KiteEvents::Subscribe(KiteEvents::PlayMenuTween, this, &ForgetfulListener::Heard);
    // The lambda reads name() through the captured pointer, so it must not run once the component
    // is gone.
    KiteEvents::Subscribe(
        KiteEvents::PlayMenuTween, this, "lambda",
        [this](const KiteSender&, const KiteEventArgs*) { calls.push_back(name() + ".lambda"); });
  }
};

class KiteEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  void Frame() { engine.Frame(1.0 / 60); }
  void Raise(KiteSender sender = {}) { KiteEvents::Raise(KiteEvents::PlayMenuTween, sender); }

  lw::Engine engine;
  KiteEvent& event = KiteEvents::PlayMenuTween;
  Listener x{"x"}, y{"y"}, z{"z"};
};

TEST_F(KiteEventsTest, HubHoldsItsEventsInOrderAndFlagsStartAsGiven) {
  // The lists are compared whole, so order, count and exact spelling matter. A new, renamed or
  // moved hub event needs the same change here.
  const std::vector<std::string> expected = {"OnGameStart",
                                             "OnGameEnd",
                                             "OnGamePause",
                                             "OnGameResume",
                                             "OnGameExit",
                                             "KiteActionCall",
                                             "KiteTweenCall",
                                             "VRModeChange",
                                             "PlayMenuTween",
                                             "OnBackButtonPress",
                                             "OnPlayerRespawn",
                                             "OnPlayerDead",
                                             "OnPlayerHealthPickup",
                                             "OnPlayerCoinPickup",
                                             "OnPlayerShieldPickup",
                                             "OnPlayerMagnetPickup",
                                             "OnPlayerTimerPickup",
                                             "OnPlayerMultiplerPickup",
                                             "OnPlayerBoostPickup",
                                             "OnSwipeRight",
                                             "OnSwipeLeft",
                                             "OnSwipeUp",
                                             "OnSwipeDown",
                                             "AddScore",
                                             "AddCoins",
                                             "AddDistance",
                                             "AddMutiplier",
                                             "DecreaseHealth",
                                             "playSound",
                                             "MuteSound",
                                             "PlaySingleShotSound",
                                             "PlayLoopSound",
                                             "StopLoopSound",
                                             "OpenReview",
                                             "OpenMoreGames",
                                             "StartADs",
                                             "showAdd",
                                             "showVideo",
                                             "CheckIfVideoAvailable",
                                             "silentScoreSubmit",
                                             "displayLeaderBoard"};
  std::vector<std::string> names;
  for (const KiteEvent* e : KiteEvents::All()) {
    names.push_back(e->name());
    EXPECT_EQ(e->ListenerCount(), 0u) << e->name();
  }
  EXPECT_EQ(names, expected);
  // The two button events are not in All(), so a loop over the hub, such as one that clears it,
  // does not reach them.
  EXPECT_STREQ(KiteButton::buttonDown.name(), "buttonDown");
  EXPECT_STREQ(KiteButton::buttonUp.name(), "buttonUp");
  EXPECT_TRUE(KiteEvents::isEffectsEnabled);
  EXPECT_FALSE(KiteEvents::isVideoAvailableToShow);
}

TEST_F(KiteEventsTest, RaiseWithoutListenersDoesNothingAndTheRaiserGoesOn) {
  // Raising inside a listener also shows that control comes back to a running handler: "after" is
  // recorded only once the five inner raises have returned.
  KiteEvents::Subscribe(event, &x, "raiser", [](const KiteSender&, const KiteEventArgs*) {
    for (KiteEvent* e : {&KiteEvents::OnGameStart, &KiteEvents::AddScore, &KiteEvents::showAdd,
                         &KiteEvents::silentScoreSubmit, &KiteEvents::displayLeaderBoard}) {
      KiteEvents::Raise(*e, 5);
    }
    calls.push_back("after");
  });
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
}

TEST_F(KiteEventsTest, ListenersRunInSubscriptionOrderTwiceWhenSubscribedTwice) {
  // y comes first and again at the end, so the expected order cannot come from sorting, and the
  // repeat must be kept as its own entry.
  KiteEvents::Subscribe(event, &y, &Listener::A);
  KiteEvents::Subscribe(event, &x, &Listener::A);
  KiteEvents::Subscribe(event, &y, &Listener::A);
  Raise("MainMenu");
  EXPECT_EQ(calls, (std::vector<std::string>{"y.A", "x.A", "y.A"}));
  EXPECT_EQ(KiteEvents::ListenerCount(event), 3u);
}

TEST_F(KiteEventsTest, UnsubscribeRemovesOnlyTheLastEntryOfThatReceiverAndHandler) {
  KiteEvents::Subscribe(event, &x, &Listener::A);
  KiteEvents::Subscribe(event, &y, &Listener::A);
  KiteEvents::Subscribe(event, &x, &Listener::B);
  KiteEvents::Subscribe(event, &x, &Listener::A);

  // The entries are x.A, y.A, x.B, x.A. Taking the last x.A leaves x.A, y.A, x.B; taking the first
  // would leave y.A, x.B, x.A.
  KiteEvents::Unsubscribe(event, &x, &Listener::A);
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A", "y.A", "x.B"}));

  // Same handler of another receiver, another handler of the same one: no match.
  calls.clear();
  KiteEvents::Unsubscribe(event, &z, &Listener::A);
  KiteEvents::Unsubscribe(event, &y, &Listener::B);
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A", "y.A", "x.B"}));

  calls.clear();
  KiteEvents::Unsubscribe(event, &x, &Listener::A);
  KiteEvents::Unsubscribe(event, &x, &Listener::A);  // none left: nothing happens
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"y.A", "x.B"}));
}

TEST_F(KiteEventsTest, LambdaListenersAreMatchedByTheirKey) {
  // Captures the text by value, since the returned lambda runs after the parameter is gone.
  auto record = [](std::string what) {
    return [what](const KiteSender&, const KiteEventArgs*) { calls.push_back(what); };
  };
  // C++ gives lambdas no comparison, so two of them on one receiver can be told apart only by key.
  KiteEvents::Subscribe(event, &x, "first", record("first"));
  KiteEvents::Subscribe(event, &x, "second", record("second"));
  KiteEvents::Subscribe(event, &x, &Listener::A);
  KiteEvents::Unsubscribe(event, &y, "first");  // another receiver
  KiteEvents::Unsubscribe(event, &x, "first");
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "x.A"}));
}

TEST_F(KiteEventsTest, ChangesMadeDuringARaiseCountFromTheNextRaise) {
  bool changed = false;
  // The changer stands first, so its changes come before y's turn. The first raise still calls y.A
  // and not z.A, as it works from the listeners it began with; the second calls z.A instead.
  KiteEvents::Subscribe(event, &x, "changer", [&](const KiteSender&, const KiteEventArgs*) {
    calls.push_back("changer");
    if (changed) return;
    changed = true;
    KiteEvents::Unsubscribe(event, &y, &Listener::A);
    KiteEvents::Subscribe(event, &z, &Listener::A);
  });
  KiteEvents::Subscribe(event, &y, &Listener::A);

  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"changer", "y.A"}));
  calls.clear();
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"changer", "z.A"}));
}

TEST_F(KiteEventsTest, NestedRaisesRunToTheirEndBeforeTheNextListener) {
  // Another event inside a listener: the quit panel's back press is answered in full
  // before the panel's own click sound.
  KiteEvents::Subscribe(event, &x, "outer", [](const KiteSender&, const KiteEventArgs*) {
    calls.push_back("outer>");
    // Returns only after z.A has run, so z.A lands between the two marks while y.A waits for the
    // outer raise to go on.
    KiteEvents::Raise(KiteEvents::OnBackButtonPress);
    calls.push_back("outer<");
  });
  KiteEvents::Subscribe(event, &y, &Listener::A);
  KiteEvents::Subscribe(KiteEvents::OnBackButtonPress, &z, &Listener::A);
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"outer>", "z.A", "outer<", "y.A"}));
  // The first half's listeners must go, or they would answer the raises below as well and add
  // their own calls.
  for (KiteEvent* e : KiteEvents::All()) e->Clear();

  // The same event again inside one of its listeners.
  calls.clear();
  int depth = 0;
  KiteEvents::Subscribe(event, &x, "again", [&](const KiteSender& s, const KiteEventArgs*) {
    calls.push_back("x" + s.Text());
    // The post-increment lets only the first call raise again; without this check the listener
    // would recurse without end.
    if (depth++ == 0) Raise(1);
  });
  KiteEvents::Subscribe(event, &y, "after", [](const KiteSender& s, const KiteEventArgs*) {
    calls.push_back("y" + s.Text());
  });
  // x0 is recorded and raises 1, which runs x1 and y1 to the end; only then does y get 0. Each
  // raise keeps its own payload.
  Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"x0", "x1", "y1", "y0"}));
}

TEST_F(KiteEventsTest, PayloadTextForms) {
  struct Case {
    KiteSender sender;
    bool hasText;
    std::string text;
  };
  // The cast makes a null C string, which counts as none, while the literal 0 is an int with the
  // text "0". An empty std::string is still a payload, so HasText, not Text, tells it from none.
  const std::vector<Case> cases = {
      {{}, false, ""},          {static_cast<const char*>(nullptr), false, ""},
      {"Click", true, "Click"}, {std::string(), true, ""},
      {0, true, "0"},           {120, true, "120"},
      {-7, true, "-7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.sender.HasText(), c.hasText) << c.text;
    EXPECT_EQ(c.sender.Text(), c.text);
  }
  EXPECT_EQ(KiteSender(120).Int(), 120);
  EXPECT_TRUE(KiteSender(7).Equals("7"));
  // Contains looks for the argument inside the payload, IsPartOf for the payload inside the
  // argument.
  EXPECT_TRUE(KiteSender("Btn_Next").Contains("Btn"));
  EXPECT_TRUE(KiteSender("Menu").IsPartOf("MainMenu"));
}

TEST_F(KiteEventsTest, NamesNeverMatchANonePayload) {
  // Matches by containment, as the menu tweens do: the payload is part of the menu name.
  KiteEvents::Subscribe(event, &x, "tween", [](const KiteSender& s, const KiteEventArgs*) {
    for (const char* menu : {"MainMenu", "CoinStore"}) {
      if (s.IsPartOf(menu)) calls.push_back(menu);
    }
  });
  Raise();
  Raise("Main");
  Raise("MainMenuPanel");  // longer than the name: no match
  EXPECT_EQ(calls, (std::vector<std::string>{"MainMenu"}));
  const KiteSender none;
  // An empty string lies inside any text, so a plain search would say yes here; none has to be
  // treated apart from its empty text.
  EXPECT_FALSE(none.Equals(""));
  EXPECT_FALSE(none.Contains(""));
  EXPECT_FALSE(none.IsPartOf("MainMenu"));
}

TEST_F(KiteEventsTest, AComponentActiveAgainIsCalledOncePerRaise) {
  auto* go = engine.CreateGameObject("settings");
  go->AddComponent<ActiveListener>();
  // An entry left over from either round would show below as an extra call and a higher count.
  for (int i = 0; i < 2; ++i) {
    go->SetActive(false);
    KiteEvents::Raise(KiteEvents::VRModeChange);
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
  }
  KiteEvents::Raise(KiteEvents::VRModeChange, "vr");
  EXPECT_EQ(calls, (std::vector<std::string>{"settings:vr"}));
  EXPECT_EQ(KiteEvents::ListenerCount(KiteEvents::VRModeChange), 1u);

  lw::Destroy(go);
  Frame();
  EXPECT_EQ(KiteEvents::ListenerCount(KiteEvents::VRModeChange), 0u);
}

TEST_F(KiteEventsTest, AReceiverRemovedWithoutUnsubscribingIsSkippedAndDropped) {
  auto* gone = engine.CreateGameObject("gone");
  gone->AddComponent<ForgetfulListener>();
  auto* kept = engine.CreateGameObject("kept");
  kept->AddComponent<ForgetfulListener>();
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"gone", "gone.lambda", "kept", "kept.lambda"}));

  lw::Destroy(gone);
  Frame();
  // Four entries less the two of the destroyed object. The count is read before the next raise, so
  // it must already leave out the dead ones.
  EXPECT_EQ(KiteEvents::ListenerCount(event), 2u);
  calls.clear();
  Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"kept", "kept.lambda"}));
}

}  // namespace
