// Static events with one argument, and the subscription tokens that keep a
// handler attached.
//
// A `Subscription` unsubscribes when it is destroyed or reset, so a component
// holds one as a member and takes it in its activation step. Subscribing or
// unsubscribing while the event is being raised is safe: a handler added during
// a raise is first called by the next raise; one removed during a raise is not
// called again, even later in the same raise.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

class EventBase {
 public:
  virtual ~EventBase() = default;
  virtual void Unsubscribe(uint64_t id) = 0;
};

/// RAII token of one handler on one event; move-only.
class Subscription {
 public:
  Subscription() = default;
  Subscription(EventBase* event, uint64_t id) : event_(event), id_(id) {}
  Subscription(Subscription&& o) noexcept : event_(std::exchange(o.event_, nullptr)), id_(o.id_) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      event_ = std::exchange(o.event_, nullptr);
      id_ = o.id_;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  /// Detaches the handler now; safe to call twice.
  void Reset() {
    if (event_) std::exchange(event_, nullptr)->Unsubscribe(id_);
  }
  bool IsSubscribed() const { return event_ != nullptr; }

 private:
  EventBase* event_ = nullptr;
  uint64_t id_ = 0;
};

/// An event raised synchronously with one argument. Raising with no subscriber does nothing.
template <class Arg>
class Event final : public EventBase {
 public:
  using Handler = std::function<void(Arg)>;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    uint64_t id = ++lastId_;
    (raising_ > 0 ? added_ : entries_).push_back({id, std::move(handler)});
    return Subscription(this, id);
  }

  void Raise(Arg value) {
    ++raising_;
    // Index loop: the vector cannot reallocate during a raise (additions wait in added_).
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
      if (entries_[i].id != 0) entries_[i].handler(value);
    }
    if (--raising_ == 0) Settle();
  }

  size_t SubscriberCount() const {
    size_t n = added_.size();
    for (const auto& e : entries_) n += e.id != 0 ? 1 : 0;
    return n;
  }

  void Unsubscribe(uint64_t id) override {
    for (auto* list : {&entries_, &added_}) {
      for (auto& e : *list) {
        if (e.id == id) {
          e.id = 0;  // tombstone; swept once no raise is running
          if (raising_ == 0) Settle();
          return;
        }
      }
    }
  }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
  };

  void Settle() {
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    for (auto& e : added_) {
      if (e.id != 0) entries_.push_back(std::move(e));
    }
    added_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  uint64_t lastId_ = 0;
  int raising_ = 0;
};

}  // namespace platform
