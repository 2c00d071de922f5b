// The tween engine on a running engine: position, UI and scale tweens from activation,
// the start guard (TweenRepeatDelay), repeat / loop / completion rules, starts by name,
// reversal, the menu tween holder's name containment, and the settings record.
#include "framework/kite_tweener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/base_tween_object.h"
#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "framework/menus_tween_holder.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "testkit/test_world.h"

namespace {

class KiteTweenerTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Step(12); }  // past the first 0.1 s of the scene

  // An object with a tweener whose fields `setUp` fills before the object wakes, as a
  // scene builder does.
  KiteTweener* Make(const std::string& name, const std::function<void(KiteTweener&)>& setUp,
                    glm::vec3 at = glm::vec3(0)) {
    engine().BeginBuild();
    lw::GameObject* go = engine().CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* tween = go->AddComponent<KiteTweener>();
    tween->ease = Ease::Linear;
    setUp(*tween);
    engine().EndBuild();
    return tween;
  }
  // A position tween between the given ends (no taking ends from the object).
  KiteTweener* MakeMover(float duration, const std::function<void(KiteTweener&)>& more = {}) {
    return Make("mover", [&](KiteTweener& t) {
      t.UseSlidersForPosition = false;
      t.tweenBegin = {0, 0, 0};
      t.tweenFinish = {10, 0, 0};
      t.timetoFinishTween = duration;
      if (more) more(t);
    });
  }
  static float X(const KiteTweener* t) { return t->transform()->position().x; }

  lw::Engine& engine() { return world.engine(); }

  lw::testkit::TestWorld world;
};

TEST_F(KiteTweenerTest, PositionTweenSlidesInFromItsOutScaledPlace) {
  KiteTweener* t = Make("panel",
                        [](KiteTweener& k) {
                          k.OutX = 2;
                          k.OutY = 0.5f;
                        },
                        {10, 20, 5});
  // Moved to the begin place at once, then eased back to where it stood.
  EXPECT_EQ(t->tweenBegin, glm::vec3(20, 10, 5));
  EXPECT_EQ(t->tweenFinish, glm::vec3(10, 20, 5));
  EXPECT_EQ(t->transform()->position(), glm::vec3(20, 10, 5));
  world.Step(30);  // half of the 1 s default
  EXPECT_NEAR(X(t), 15, 0.2f);
  EXPECT_NEAR(t->transform()->position().y, 15, 0.2f);
  world.Step(40);
  EXPECT_EQ(t->transform()->position(), glm::vec3(10, 20, 5));
  EXPECT_EQ(t->enabledCount, 1);
}

TEST_F(KiteTweenerTest, PositionTweenNotPlayingOnStartWaitsAtItsBeginPlace) {
  KiteTweener* t = Make("waiting",
                        [](KiteTweener& k) {
                          k.PlayTweenOnStart = false;
                          k.OutX = 3;
                        },
                        {4, 1, 0});
  world.Step(90);
  EXPECT_EQ(t->transform()->position(), glm::vec3(12, 1, 0));
  t->beginTween();
  world.Step(70);
  EXPECT_EQ(t->transform()->position(), glm::vec3(4, 1, 0));
  // Every activation jumps back to the begin place (the finish is where it now stands).
  t->gameObject()->SetActive(false);
  t->transform()->SetPosition({6, 0, 0});
  t->PlayTweenOnStart = false;
  t->gameObject()->SetActive(true);
  EXPECT_EQ(t->transform()->position(), glm::vec3(18, 0, 0));
}

TEST_F(KiteTweenerTest, StartsCloserThanTheRepeatDelayAreIgnored) {
  KiteTweener* t = MakeMover(1, [](KiteTweener& k) { k.PlayTweenOnStart = false; });
  t->beginTween();
  const float first = t->startTime;
  EXPECT_TRUE(t->PlayTweenOnStart);
  world.Step(3);  // 0.05 s later
  t->beginTween();
  EXPECT_EQ(t->startTime, first);
  world.Step(4);  // 0.117 s after the first
  t->beginTween();
  EXPECT_GT(t->startTime, first);
}

TEST(KiteTweenerSceneStartTest, AStartInTheFirstTenthOfASecondIsIgnored) {
  lw::testkit::TestWorld world;
  world.Step(3);  // scene time 0.05
  auto* go = world.engine().CreateGameObject("early");
  auto* t = go->AddComponent<KiteTweener>();
  t->PlayTweenOnStart = false;
  t->beginTween();
  EXPECT_FALSE(t->PlayTweenOnStart);
  EXPECT_FALSE(t->canSendMessageOnComplete);
}

// Completion calls and restarts, observed over time: (frames to step, completions so far,
// x expected to be moving (between 1 and 9) or parked at the finish).
struct Phase {
  int frames;
  int completions;
  bool moving;
};
struct RepeatCase {
  const char* name;
  bool loop;
  int repeatCount;
  bool canDisable;
  std::vector<Phase> phases;
  bool enabledAtEnd;
};

TEST_F(KiteTweenerTest, RepeatLoopAndCompletionRules) {
  // Runs of 0.5 s at 60 fps: a finish is seen about every 31 frames.
  const RepeatCase cases[] = {
      {"single run", false, 0, false, {{20, 0, true}, {20, 1, false}, {60, 1, false}}, true},
      {"single run switches itself off", false, 0, true, {{20, 0, true}, {20, 1, false}}, false},
      {"two repeats: calls as the third run begins, once",
       false,
       2,
       true,  // with repeats left the component stays on
       {{40, 0, true}, {35, 1, true}, {45, 1, false}, {60, 1, false}},
       true},
      {"loop: calls at every finish",
       true,
       0,
       false,
       {{40, 1, true}, {31, 2, true}, {31, 3, true}},
       true},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    int completions = 0;
    KiteTweener* t = MakeMover(0.5f, [&](KiteTweener& k) {
      k.loopTween = c.loop;
      k.tweenRepeatCount = c.repeatCount;
      k.canDisableScript = c.canDisable;
      k.SceneAction.push_back([&completions] { ++completions; });
    });
    EXPECT_EQ(t->tweenRepeat, c.repeatCount);
    for (const Phase& p : c.phases) {
      world.Step(p.frames);
      EXPECT_EQ(completions, p.completions);
      if (p.moving) {
        EXPECT_GT(X(t), 1);
        EXPECT_LT(X(t), 9);
      } else {
        EXPECT_EQ(X(t), 10);
      }
    }
    EXPECT_EQ(t->enabled(), c.enabledAtEnd);
    engine().Destroy(t->gameObject());
    world.Step(1);
  }
}

TEST_F(KiteTweenerTest, AFinishedTweenHoldsItsFinishUntilRestarted) {
  KiteTweener* t = MakeMover(0.25f);
  world.Step(30);
  t->transform()->SetPosition({-5, 0, 0});  // someone else moves it
  world.Step(1);
  EXPECT_EQ(X(t), 10);
}

TEST_F(KiteTweenerTest, RepeatsAreRestoredOnEveryActivation) {
  KiteTweener* t = MakeMover(0.25f, [](KiteTweener& k) { k.tweenRepeatCount = 1; });
  world.Step(60);
  EXPECT_EQ(t->tweenRepeat, 0);
  t->gameObject()->SetActive(false);
  t->gameObject()->SetActive(true);
  EXPECT_EQ(t->tweenRepeat, 1);
}

TEST_F(KiteTweenerTest, ZeroDurationPinsTheWorldPositionWithoutCompleting) {
  int completions = 0;
  KiteTweener* t = MakeMover(
      0, [&](KiteTweener& k) { k.SceneAction.push_back([&completions] { ++completions; }); });
  world.Step(5);
  EXPECT_EQ(X(t), 10);
  EXPECT_EQ(completions, 0);
}

TEST_F(KiteTweenerTest, StandsStillWhileGameTimeIsStopped) {
  KiteTweener* t = MakeMover(1);
  world.Step(30);
  const float x = X(t);
  lw::Time::SetTimeScale(0);
  world.Step(120);
  EXPECT_EQ(X(t), x);
  lw::Time::SetTimeScale(1);
  world.Step(40);
  EXPECT_EQ(X(t), 10);
}

TEST_F(KiteTweenerTest, UiPanelSlidesItsAnchoredPositionFromItsOutScaledPlace) {
  engine().BeginBuild();
  lw::GameObject* go = engine().CreateGameObject("SettingPanel");
  auto* rect = go->AddComponent<lw::RectTransform>();
  rect->anchoredPosition = {0, -200};
  auto* t = go->AddComponent<KiteTweener>();
  t->ease = Ease::Linear;
  t->ValidateSettings();  // what the authoring tool has done
  engine().EndBuild();

  EXPECT_EQ(t->rect.get(), rect);
  EXPECT_EQ(t->tweenBegin, glm::vec3(100, -200, 0));  // an axis at 0 starts 100 away
  EXPECT_EQ(t->tweenFinish, glm::vec3(0, -200, 0));
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, -200));
  world.Step(30);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1.0f);
  EXPECT_EQ(rect->anchoredPosition.y, -200);
  world.Step(40);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, -200));
  EXPECT_EQ(go->transform()->position(), glm::vec3(0));  // the world placement is the layout's

  // Later activations keep the end points they hold.
  go->SetActive(false);
  rect->anchoredPosition = {30, 30};
  go->SetActive(true);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, -200));
}

TEST_F(KiteTweenerTest, ScaleTweenEndPointsPerActivation) {
  KiteTweener* t = Make("coin label", [](KiteTweener& k) {
    k.selectedType = TweenerType::Scale;
    k.tweenBegin = glm::vec3(0.5f);
    k.tweenFinish = glm::vec3(2);
    k.ScaleAmount = 1.5f;
    k.timetoFinishTween = 0.25f;
  });
  lw::Transform* tr = t->transform();
  EXPECT_EQ(t->originalScale, glm::vec3(1));
  // First activation: the scene's end points.
  world.Step(10);
  EXPECT_GT(tr->localScale().x, 0.5f);
  EXPECT_LT(tr->localScale().x, 2);
  world.Step(10);
  EXPECT_EQ(tr->localScale(), glm::vec3(2));

  // Second: from the current scale × ScaleAmount back to the scale the first one began at.
  t->gameObject()->SetActive(false);
  t->gameObject()->SetActive(true);
  EXPECT_EQ(t->tweenBegin, glm::vec3(3));
  EXPECT_EQ(t->tweenFinish, glm::vec3(1));
  EXPECT_EQ(tr->localScale(), glm::vec3(3));
  world.Step(20);
  EXPECT_EQ(tr->localScale(), glm::vec3(1));

  // Third: whatever it holds.
  tr->SetLocalScale(glm::vec3(7));
  t->gameObject()->SetActive(false);
  t->gameObject()->SetActive(true);
  EXPECT_EQ(t->tweenBegin, glm::vec3(3));
  EXPECT_EQ(t->tweenFinish, glm::vec3(1));
  world.Step(20);
  EXPECT_EQ(tr->localScale(), glm::vec3(1));
}

TEST_F(KiteTweenerTest, TweenCallStartsOnlyTheTweenerWithThatExactName) {
  KiteTweener* punch = MakeMover(0.25f, [](KiteTweener& k) {
    k.PlayTweenOnStart = false;
    k.ScriptName = "Punch";
  });
  for (const KiteSender& miss : {KiteSender("CoinPunch"), KiteSender("Pun"), KiteSender()}) {
    KiteEvents::Raise(KiteEvents::KiteTweenCall, miss);
    EXPECT_FALSE(punch->PlayTweenOnStart);
  }
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "Punch");
  EXPECT_TRUE(punch->PlayTweenOnStart);
  world.Step(20);
  EXPECT_EQ(X(punch), 10);

  // Inactive tweeners do not hear it; active again, it hears each call once.
  punch->gameObject()->SetActive(false);
  EXPECT_EQ(KiteEvents::ListenerCount(KiteEvents::KiteTweenCall), 0u);
  const float started = punch->startTime;
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "Punch");
  EXPECT_EQ(punch->startTime, started);
  punch->gameObject()->SetActive(true);
  punch->gameObject()->SetActive(false);
  punch->gameObject()->SetActive(true);
  EXPECT_EQ(KiteEvents::ListenerCount(KiteEvents::KiteTweenCall), 1u);
}

TEST_F(KiteTweenerTest, RevereTweenPlaysBackFromTheFinishWithoutDelay) {
  KiteTweener* t = MakeMover(0.25f, [](KiteTweener& k) { k.delayTime = 0.5f; });
  world.Step(60);
  EXPECT_EQ(X(t), 10);
  t->RevereTween();
  EXPECT_EQ(t->delayTime, 0);
  EXPECT_EQ(t->tweenBegin, glm::vec3(10, 0, 0));
  world.Step(8);
  EXPECT_LT(X(t), 10);
  world.Step(10);
  EXPECT_EQ(X(t), 0);
}

class MenusTweenHolderTest : public KiteTweenerTest {
 protected:
  void SetUp() override {
    KiteTweenerTest::SetUp();
    main = MakeMover(0.25f, [](KiteTweener& k) { k.PlayTweenOnStart = false; });
    garage = MakeMover(0.25f, [](KiteTweener& k) { k.PlayTweenOnStart = false; });
    engine().BeginBuild();
    holderObject = engine().CreateGameObject("Menus");
    holder = holderObject->AddComponent<MenusTweenHolder>();
    holder->MenuTweens = {{"MainMenu_Panel", {main}}, {"CarGaragePanel", {garage}}};
    engine().EndBuild();
  }
  void Request(const KiteSender& name) {
    KiteEvents::Raise(KiteEvents::PlayMenuTween, name);
    world.Step(12);  // let each play begin past the repeat delay
  }
  static bool Reversed(const KiteTweener* t) { return t->tweenBegin.x == 10; }

  KiteTweener* main = nullptr;
  KiteTweener* garage = nullptr;
  lw::GameObject* holderObject = nullptr;
  MenusTweenHolder* holder = nullptr;
};

TEST_F(MenusTweenHolderTest, PlaysEveryMenuWhoseNameContainsTheRequest) {
  Request("MainMenu");
  EXPECT_TRUE(Reversed(main));
  EXPECT_TRUE(main->PlayTweenOnStart);
  EXPECT_FALSE(Reversed(garage));
  EXPECT_FALSE(garage->PlayTweenOnStart);

  // Longer than any name, or none: nothing.
  Request("MainMenu_Panel_2");
  Request(KiteSender());
  EXPECT_TRUE(Reversed(main));
  EXPECT_FALSE(Reversed(garage));

  // A part of both names plays both; each play goes the other way from the last.
  Request("Panel");
  EXPECT_FALSE(Reversed(main));
  EXPECT_TRUE(Reversed(garage));
  world.Step(20);
  EXPECT_EQ(X(garage), 0);
  EXPECT_EQ(X(main), 10);
}

TEST_F(MenusTweenHolderTest, HearsRequestsAndPressesOnlyWhileActive) {
  holderObject->SetActive(false);
  Request("CarGaragePanel");
  EXPECT_FALSE(Reversed(garage));
  holderObject->SetActive(true);
  Request("CarGaragePanel");
  EXPECT_TRUE(Reversed(garage));
  // Its base still takes part in the button broadcast.
  EXPECT_EQ(KiteEvents::ListenerCount(KiteButton::buttonDown), 1u);
  // A removed tweener in a menu entry is skipped.
  engine().Destroy(main->gameObject());
  world.Step(1);
  Request("MainMenu");
  EXPECT_TRUE(Reversed(garage));
}

TEST(BaseTweenObjectTest, IdFromGameTimeAndCopyOfTheSettings) {
  lw::testkit::TestWorld world;
  world.Step(30);
  BaseTweenObject a;
  EXPECT_EQ(a._id, "");
  a.Init();
  EXPECT_EQ(a.ID(), "tween0.5");
  a.TotalTime() = 2;
  a.Delay() = 0.5f;
  a.EaseType() = Ease::EaseOutBack;
  a.tweenType() = TweenType::TweenAlpha;
  a.Ended() = true;

  BaseTweenObject b;
  b.CopyTween(a);
  EXPECT_EQ(b.totalTime, 2);
  EXPECT_EQ(b.delay, 0.5f);
  EXPECT_EQ(b.ease, Ease::EaseOutBack);
  EXPECT_EQ(b._tweenType, TweenType::TweenAlpha);
  EXPECT_FALSE(b._ended);  // run state is not copied
  EXPECT_EQ(b._id, "");
}

}  // namespace
