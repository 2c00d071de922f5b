// A map whose values are each made once, outside its lock: threads asking for different
// keys make theirs side by side, and a thread asking for a key that is being made waits
// for it. For caches of things that are slow to make (synthesized sounds). Header only.
#pragma once

#include <exception>
#include <functional>
#include <future>
#include <map>
#include <mutex>

namespace lw {

template <class Key, class Value, class Compare = std::less<>>
class OnceMap {
 public:
  // The value for `key`, made by `make()` on the first request. If making it throws, that
  // request and every waiting one rethrow.
  template <class K, class Make>
  Value Get(const K& key, Make&& make) {
    std::promise<Value> making;
    std::shared_future<Value> value;
    bool mine = false;
    {
      const std::scoped_lock lock(mutex_);
      if (auto it = made_.find(key); it != made_.end()) {
        value = it->second;
      } else {
        value = making.get_future().share();
        made_.emplace(Key(key), value);
        mine = true;
      }
    }
    if (mine) {
      try {
        making.set_value(make());
      } catch (...) {
        making.set_exception(std::current_exception());
        throw;
      }
    }
    return value.get();
  }

 private:
  std::mutex mutex_;
  std::map<Key, std::shared_future<Value>, Compare> made_;
};

}  // namespace lw
