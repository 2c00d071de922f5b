/*
 * Keeps the listeners of process-wide events and delivers each raise to them in subscription
 * order. Subscribing and raising first prune entries whose receiver no longer exists; a raise then
 * walks a copy, so handlers may change the live list while it runs. Payload comparisons go through
 * one text form, so integers can be matched like names. During static initialisation the events
 * and two flags are also registered as class state, which lets a new engine reset them.
 */
#include "framework/kite_events.h"

#include <algorithm>
#include <array>

#include "platform/core/log.h"

KiteSender::KiteSender(const char* text) {
  // Building a std::string from a null pointer is undefined; a null text is no payload.
  if (text) value_ = std::string(text);
}

std::string KiteSender::Text() const {
  if (const auto* s = std::get_if<std::string>(&value_)) return *s;
  if (const auto* i = std::get_if<int>(&value_)) return std::to_string(*i);
  return {};
}

int KiteSender::Int() const {
  const auto* i = std::get_if<int>(&value_);
  return i ? *i : 0;
}

bool KiteSender::Equals(std::string_view name) const { return HasText() && Text() == name; }

// An integer is searched by its digits, and an empty part matches any payload except none.
bool KiteSender::Contains(std::string_view part) const {
  return HasText() && Text().find(part) != std::string::npos;
}

// The reverse of Contains: "Menu" is part of "MainMenu", and an empty text is part of everything.
bool KiteSender::IsPartOf(std::string_view whole) const {
  return HasText() && whole.find(Text()) != std::string_view::npos;
}

KiteHandlerKey KiteHandlerKey::Named(std::string name) {
  KiteHandlerKey key;
  key.name_ = std::move(name);
  return key;
}

bool KiteHandlerKey::operator==(const KiteHandlerKey& other) const {
  if ((type_ == nullptr) != (other.type_ == nullptr)) return false;
  if (type_ == nullptr) return name_ == other.name_;
  // The types must match before the bytes mean anything; only the first size_ bytes were written
  // from the member pointer.
  return *type_ == *other.type_ && size_ == other.size_ &&
         std::memcmp(bytes_.data(), other.bytes_.data(), size_) == 0;
}

std::vector<KiteListener>& KiteEvent::List() {
  if (!listeners_) listeners_ = std::make_unique<std::vector<KiteListener>>();
  return *listeners_;
}

void KiteEvent::Subscribe(KiteListener listener) {
  DropDead();  // keeps a list bounded when receivers keep vanishing without unsubscribing
  List().push_back(std::move(listener));
}

void KiteEvent::Unsubscribe(const KiteReceiver& receiver, const KiteHandlerKey& handler) {
  if (!listeners_) return;
  auto& list = *listeners_;
  // Searching from the back removes the newest of duplicate subscriptions and leaves the earlier
  // ones in place.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->receiver == receiver && it->handler == handler) {
      // A reverse iterator's base() lies one past its element, so stepping on first yields the
      // element itself: in A, B, A the match at index 2 erases index 2.
      list.erase(std::next(it).base());
      return;
    }
  }
}

void KiteEvent::Raise(const KiteSender& sender) {
  DropDead();
  if (!listeners_ || listeners_->empty()) return;
  // Handlers may subscribe, unsubscribe or raise again; they all work on the live list,
  // while this raise goes through the list as it was when it began.
  const std::vector<KiteListener> snapshot = *listeners_;
  for (const KiteListener& listener : snapshot) {
    if (!listener.receiver.Alive()) continue;  // removed by an earlier handler of this raise
    listener.call(sender, nullptr);
  }
}

std::size_t KiteEvent::ListenerCount() const {
  if (!listeners_) return 0;
  return static_cast<std::size_t>(std::count_if(listeners_->begin(), listeners_->end(),
                                                [](const auto& l) { return l.receiver.Alive(); }));
}

void KiteEvent::DropDead() {
  if (!listeners_) return;
  auto& list = *listeners_;
  // remove_if keeps the survivors in subscription order. With 5 entries and 2 dead, `dead` lands
  // on index 3 and end minus dead gives the 2 that is logged, so the erase has to come after the
  // message.
  const auto dead =
      std::remove_if(list.begin(), list.end(), [](const auto& l) { return !l.receiver.Alive(); });
  if (dead == list.end()) return;
  lw::Log::Warning(std::string("event ") + name_ + ": dropped " +
                   std::to_string(list.end() - dead) +
                   " listener(s) whose receiver was removed without unsubscribing");
  list.erase(dead, list.end());
}

namespace {

std::vector<lw::ClassStateEntry> HubState() {
  std::vector<lw::ClassStateEntry> out;
  for (KiteEvent* e : KiteEvents::All()) {
    out.push_back(lw::ClassField(std::string("KiteEvents::") + e->name(), *e));
  }
  out.push_back(LW_CLASS_FIELD(KiteEvents::isEffectsEnabled));
  out.push_back(LW_CLASS_FIELD(KiteEvents::isVideoAvailableToShow));
  return out;
}

// Built before main; this works because the events are constant-initialised and All() makes its
// table on first call.
const lw::ClassState kHubState{HubState()};

}  // namespace

std::span<KiteEvent* const> KiteEvents::All() {
  // The size must match the list: a surplus entry fails to compile, while a missing one leaves a
  // null pointer that HubState would dereference.
  static const std::array<KiteEvent*, 41> all = {
      &OnGameStart,
      &OnGameEnd,
      &OnGamePause,
      &OnGameResume,
      &OnGameExit,
      &KiteActionCall,
      &KiteTweenCall,
      &VRModeChange,
      &PlayMenuTween,
      &OnBackButtonPress,
      &OnPlayerRespawn,
      &OnPlayerDead,
      &OnPlayerHealthPickup,
      &OnPlayerCoinPickup,
      &OnPlayerShieldPickup,
      &OnPlayerMagnetPickup,
      &OnPlayerTimerPickup,
      &OnPlayerMultiplerPickup,
      &OnPlayerBoostPickup,
      &OnSwipeRight,
      &OnSwipeLeft,
      &OnSwipeUp,
      &OnSwipeDown,
      &AddScore,
      &AddCoins,
      &AddDistance,
      &AddMutiplier,
      &DecreaseHealth,
      &playSound,
      &MuteSound,
      &PlaySingleShotSound,
      &PlayLoopSound,
      &StopLoopSound,
      &OpenReview,
      &OpenMoreGames,
      &StartADs,
      &showAdd,
      &showVideo,
      &CheckIfVideoAvailable,
      &silentScoreSubmit,
      &displayLeaderBoard,
  };
  return all;
}

void KiteEvents::RejectEmpty(const KiteEvent& event) {
  lw::Log::Error(std::string("event ") + event.name() +
                 ": subscription without a receiver or handler ignored");
}
