// The event hub: process-wide named events through which components announce things
// without knowing who reacts (panel tweens, sounds, the VR switch, the back key, ad and
// leaderboard requests). An event is an ordered list of listeners; raising it calls each
// one with a payload (`KiteSender`: none, a text or an integer). The lists live for the
// whole process, are not tied to a scene and are used on the main thread only (no locks).
//
//   KiteEvents::Subscribe(KiteEvents::PlayMenuTween, this, &MenusTweenHolder::PlayMenuTween);
//   KiteEvents::Raise(KiteEvents::PlayMenuTween, "MainMenu");
//   KiteEvents::Unsubscribe(KiteEvents::PlayMenuTween, this, &MenusTweenHolder::PlayMenuTween);
//
// A listener is identified by its receiver and its handler (the member function, or an
// explicit key for a lambda). Receivers that are engine objects are held through their
// handle token, so a receiver removed without unsubscribing is skipped and dropped rather
// than called. Other receivers must unsubscribe before they go.
// Depends on platform/core/object.h and platform/core/log.h.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/object.h"

// The payload of a raise: none, a text or an integer.
class KiteSender {
 public:
  KiteSender() = default;                                    // none
  KiteSender(std::string text) : value_(std::move(text)) {}  // NOLINT: implicit on purpose
  KiteSender(const char* text);                              // NOLINT: nullptr reads as none
  KiteSender(int value) : value_(value) {}                   // NOLINT

  bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsInt() const { return std::holds_alternative<int>(value_); }
  bool HasText() const { return !IsNone(); }  // none has no text form

  // The text form: the text itself, an integer's decimal digits, empty for none.
  std::string Text() const;
  int Int() const;  // the integer; 0 for a text or none

  // Name comparisons as listeners make them; all are false for a none payload.
  bool Equals(std::string_view name) const;     // text form equals name
  bool Contains(std::string_view part) const;   // text form contains part
  bool IsPartOf(std::string_view whole) const;  // whole contains the text form

 private:
  std::variant<std::monostate, std::string, int> value_;
};

// The event-argument record; every raiser passes none (nullptr) and no listener reads it.
struct KiteEventArgs {};

using KiteHandler = std::function<void(const KiteSender& sender, const KiteEventArgs* args)>;

// Which handler of a receiver a listener is: a member function, or a name given for a
// lambda. Two keys are equal when they name the same member function or the same text.
class KiteHandlerKey {
 public:
  template <class M>
  requires std::is_member_function_pointer_v<M>
  static KiteHandlerKey Member(M handler) {
    static_assert(sizeof(M) <= kMaxBytes, "member function pointer too large for a key");
    KiteHandlerKey key;
    key.type_ = &typeid(M);
    key.size_ = sizeof(M);
    std::memcpy(key.bytes_.data(), &handler, sizeof(M));
    return key;
  }
  static KiteHandlerKey Named(std::string name);

  bool operator==(const KiteHandlerKey& other) const;

 private:
  static constexpr std::size_t kMaxBytes = 32;
  const std::type_info* type_ = nullptr;  // the member pointer's type; null for named keys
  std::size_t size_ = 0;
  std::array<unsigned char, kMaxBytes> bytes_{};
  std::string name_;
};

// Who receives: the receiver's address (most derived), and for engine objects the handle
// token that tells whether it still exists.
struct KiteReceiver {
  const void* address = nullptr;
  std::shared_ptr<lw::ObjectToken> token;

  template <class R>
  static KiteReceiver Of(R* receiver) {
    KiteReceiver id;
    if (!receiver) return id;
    if constexpr (std::is_polymorphic_v<R>) {
      id.address = dynamic_cast<const void*>(receiver);
    } else {
      id.address = receiver;
    }
    if constexpr (std::is_base_of_v<lw::Object, R>) {
      id.token = static_cast<const lw::Object*>(receiver)->token();
    }
    return id;
  }
  bool Alive() const { return !token || token->target; }
  bool operator==(const KiteReceiver& other) const {
    return address == other.address && token == other.token;
  }
};

struct KiteListener {
  KiteReceiver receiver;
  KiteHandlerKey handler;
  KiteHandler call;
};

// One event: an ordered list of listeners. Not copyable; events are process-wide values.
class KiteEvent {
 public:
  constexpr explicit KiteEvent(const char* name) : name_(name) {}
  KiteEvent(const KiteEvent&) = delete;
  KiteEvent& operator=(const KiteEvent&) = delete;

  const char* name() const { return name_; }

  void Subscribe(KiteListener listener);  // appends
  // Removes the last entry with this receiver and handler; nothing when there is none.
  void Unsubscribe(const KiteReceiver& receiver, const KiteHandlerKey& handler);
  // Calls a copy of the list taken now, in subscription order; see KiteEvents::Raise.
  void Raise(const KiteSender& sender = {});

  std::size_t ListenerCount() const;  // live entries (a listener subscribed twice counts 2)
  bool HasListeners() const { return ListenerCount() > 0; }
  // The game never clears a list: a new engine does (class_state.h).
  void Clear() {
    if (listeners_) listeners_->clear();
  }
  bool Empty() const { return !listeners_ || listeners_->empty(); }  // dead entries count

 private:
  void DropDead();
  std::vector<KiteListener>& List();  // made on first use

  const char* name_;
  // Behind a pointer so the events stay constant-initialised: std::vector's constructor is
  // not constexpr in every standard library (libc++ before 15).
  std::unique_ptr<std::vector<KiteListener>> listeners_;
};

// A new engine starts every event with no listeners.
template <>
struct lw::ClassStateTraits<KiteEvent> {
  static void Reset(KiteEvent& e) { e.Clear(); }
  static bool AtStart(const KiteEvent& e) { return e.Empty(); }
  static void Dirty(KiteEvent& e) {
    e.Subscribe({KiteReceiver{&e, nullptr}, KiteHandlerKey::Named("left over"),
                 [](const KiteSender&, const KiteEventArgs*) {}});
  }
};

class KiteEvents {
 public:
  static constinit inline KiteEvent OnGameStart{"OnGameStart"};
  static constinit inline KiteEvent OnGameEnd{"OnGameEnd"};
  static constinit inline KiteEvent OnGamePause{"OnGamePause"};
  static constinit inline KiteEvent OnGameResume{"OnGameResume"};
  static constinit inline KiteEvent OnGameExit{"OnGameExit"};
  static constinit inline KiteEvent KiteActionCall{"KiteActionCall"};  // text: a script name
  static constinit inline KiteEvent KiteTweenCall{"KiteTweenCall"};    // text: a script name
  static constinit inline KiteEvent VRModeChange{"VRModeChange"};
  static constinit inline KiteEvent PlayMenuTween{"PlayMenuTween"};  // text: a panel name
  static constinit inline KiteEvent OnBackButtonPress{"OnBackButtonPress"};
  static constinit inline KiteEvent OnPlayerRespawn{"OnPlayerRespawn"};
  static constinit inline KiteEvent OnPlayerDead{"OnPlayerDead"};
  static constinit inline KiteEvent OnPlayerHealthPickup{"OnPlayerHealthPickup"};
  static constinit inline KiteEvent OnPlayerCoinPickup{"OnPlayerCoinPickup"};
  static constinit inline KiteEvent OnPlayerShieldPickup{"OnPlayerShieldPickup"};
  static constinit inline KiteEvent OnPlayerMagnetPickup{"OnPlayerMagnetPickup"};
  static constinit inline KiteEvent OnPlayerTimerPickup{"OnPlayerTimerPickup"};
  static constinit inline KiteEvent OnPlayerMultiplerPickup{"OnPlayerMultiplerPickup"};
  static constinit inline KiteEvent OnPlayerBoostPickup{"OnPlayerBoostPickup"};
  static constinit inline KiteEvent OnSwipeRight{"OnSwipeRight"};
  static constinit inline KiteEvent OnSwipeLeft{"OnSwipeLeft"};
  static constinit inline KiteEvent OnSwipeUp{"OnSwipeUp"};
  static constinit inline KiteEvent OnSwipeDown{"OnSwipeDown"};
  static constinit inline KiteEvent AddScore{"AddScore"};  // integer
  static constinit inline KiteEvent AddCoins{"AddCoins"};  // integer
  static constinit inline KiteEvent AddDistance{"AddDistance"};
  static constinit inline KiteEvent AddMutiplier{"AddMutiplier"};
  static constinit inline KiteEvent DecreaseHealth{"DecreaseHealth"};
  static constinit inline KiteEvent playSound{"playSound"};
  static constinit inline KiteEvent MuteSound{"MuteSound"};
  static constinit inline KiteEvent PlaySingleShotSound{
      "PlaySingleShotSound"};                                        // text: a sound name
  static constinit inline KiteEvent PlayLoopSound{"PlayLoopSound"};  // text: a loop name
  static constinit inline KiteEvent StopLoopSound{"StopLoopSound"};  // text: a loop name
  static constinit inline KiteEvent OpenReview{"OpenReview"};
  static constinit inline KiteEvent OpenMoreGames{"OpenMoreGames"};
  static constinit inline KiteEvent StartADs{"StartADs"};
  static constinit inline KiteEvent showAdd{"showAdd"};      // text: the caller's object name
  static constinit inline KiteEvent showVideo{"showVideo"};  // text: the caller's object name
  static constinit inline KiteEvent CheckIfVideoAvailable{"CheckIfVideoAvailable"};
  static constinit inline KiteEvent silentScoreSubmit{"silentScoreSubmit"};  // integer: a score
  static constinit inline KiteEvent displayLeaderBoard{"displayLeaderBoard"};

  static constinit inline bool isEffectsEnabled = true;
  static constinit inline bool isVideoAvailableToShow = false;

  // Every event of the hub, in table order.
  static std::span<KiteEvent* const> All();

  // Appends (receiver, handler); a listener subscribed twice is called twice.
  template <class R, class C>
  requires std::derived_from<R, C>
  static void Subscribe(KiteEvent& event, R* receiver,
                        void (C::*handler)(const KiteSender&, const KiteEventArgs*)) {
    if (!receiver || !handler) {
      RejectEmpty(event);
      return;
    }
    C* target = receiver;
    event.Subscribe({KiteReceiver::Of(receiver), KiteHandlerKey::Member(handler),
                     [target, handler](const KiteSender& s, const KiteEventArgs* a) {
                       (target->*handler)(s, a);
                     }});
  }
  // A lambda listener; `key` names the handler for Unsubscribe.
  template <class R>
  static void Subscribe(KiteEvent& event, R* receiver, std::string key, KiteHandler handler) {
    if (!handler) {
      RejectEmpty(event);
      return;
    }
    event.Subscribe(
        {KiteReceiver::Of(receiver), KiteHandlerKey::Named(std::move(key)), std::move(handler)});
  }

  // Removes the last entry with the same receiver and handler; nothing when there is none.
  template <class R, class C>
  requires std::derived_from<R, C>
  static void Unsubscribe(KiteEvent& event, R* receiver,
                          void (C::*handler)(const KiteSender&, const KiteEventArgs*)) {
    event.Unsubscribe(KiteReceiver::Of(receiver), KiteHandlerKey::Member(handler));
  }
  template <class R>
  static void Unsubscribe(KiteEvent& event, R* receiver, std::string key) {
    event.Unsubscribe(KiteReceiver::Of(receiver), KiteHandlerKey::Named(std::move(key)));
  }

  // Calls the listeners of a copy of the list taken now, in subscription order, with
  // (sender, none). No listener: nothing happens. A nested raise runs to its end before
  // the next listener; (un)subscriptions made meanwhile count from the next raise.
  static void Raise(KiteEvent& event, const KiteSender& sender = {}) { event.Raise(sender); }

  static bool HasListeners(const KiteEvent& event) { return event.HasListeners(); }
  static std::size_t ListenerCount(const KiteEvent& event) { return event.ListenerCount(); }

 private:
  static void RejectEmpty(const KiteEvent& event);
};
