// Timed routines: C++20 coroutines stepped by the frame loop.
//
//   Routine Blink::CRFade() {
//     while (t < kTime) {
//       t += DeltaTime();
//       sprite->SetColor(Rgba::Lerp(from, to, t / kTime));
//       co_await NextFrame{};
//     }
//     co_await WaitSeconds{0.3f};
//   }
//   StartRoutine(CRFade());
//
// Starting a routine runs its first step at once, up to its first wait. A
// routine belongs to the scene object it was started on and is destroyed,
// mid-wait or not, when that object becomes inactive or is destroyed; its
// locals' destructors run then. Waits:
//   WaitSeconds{s}   s seconds of scaled game time; always resumes in a later frame, even for 0.
//   WaitRealtime{s}  s seconds of real time; likewise.
//   NextFrame{}      the next frame, after the per-frame steps.
//   EndOfFrame{}     this frame, after drawing (a screenshot reads the frame just drawn).
//   co_await CRChild()  starts the child on the same object and waits until it ends.
//
// Pitfalls of g++ 12: do not write a capturing lambda as a temporary inside a
// co_await expression (name it first), and never make a routine from a
// capturing lambda (its captures dangle once it suspends): use member
// functions or free functions taking values.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Scheduler;

inline constexpr uint32_t kNoRoutine = 0xFFFFFFFFu;

/// Identifies a started routine; stale once the routine has ended.
struct RoutineId {
  uint32_t slot = kNoRoutine;
  uint32_t generation = 0;
  bool IsValid() const { return slot != kNoRoutine; }
};

/// The owner side of routines: a scene object holds one, the scheduler links its routines to it.
struct RoutineOwner {
  uint32_t firstRoutine = kNoRoutine;
};

/// A coroutine that the frame loop steps. Move-only; lazily started.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint32_t slot = kNoRoutine;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // Frames come from a free-list pool, so steady play does not touch the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine over (to the scheduler); the Routine is empty afterwards.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool IsEmpty() const { return !handle_; }

  // Awaiting a routine inside another: the child starts at once on the same owner.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Wait this many seconds of scaled game time (0 or less: the next frame).
struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Wait this many seconds of real (unscaled) time (0 or less: the next frame).
struct WaitRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Wait for the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Wait for the end of this frame, after drawing.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Keeps every running routine, its owner and its wait. One per engine.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Starts `routine` on `owner` and runs its first step now.
  RoutineId Start(Routine routine, RoutineOwner& owner);
  /// Stops one routine (and nothing it is waiting for); a stale id does nothing.
  void Stop(RoutineId id);
  /// Stops every routine of the owner; the ones running right now end at their next wait.
  void StopAll(RoutineOwner& owner);
  bool IsRunning(RoutineId id) const;

  /// Frame clock as the engine advances it: frame number and accumulated times in seconds.
  void SetClock(uint64_t frame, double scaledTime, double realTime) {
    frame_ = frame;
    scaledTime_ = scaledTime;
    realTime_ = realTime;
  }
  /// Resumes timed and next-frame waits that are over, in the order they began waiting.
  void ResumeWaits();
  /// Resumes the end-of-frame waits registered before this call.
  void ResumeEndOfFrame();

  /// Number of routines alive (started and not ended).
  size_t LiveCount() const { return live_; }

 private:
  friend class Routine;
  friend struct WaitSeconds;
  friend struct WaitRealtime;
  friend struct NextFrame;
  friend struct EndOfFrame;

  enum class WaitKind : uint8_t { kScaled, kReal, kNextFrame };
  struct Slot {
    Routine::Handle handle;
    RoutineOwner* owner = nullptr;
    uint32_t generation = 0;
    uint32_t prev = kNoRoutine, next = kNoRoutine;  // owner's list
    uint32_t parent = kNoRoutine;                   // routine waiting for this one to end
    uint32_t parentGeneration = 0;
    bool running = false;  // on the call stack right now
    bool killed = false;   // stop asked while running; freed when it yields
  };
  struct Wait {
    uint32_t slot;
    uint32_t generation;
    WaitKind kind;
    uint64_t frame;  // frame in which the wait began
    double until;
  };

  uint32_t Allocate(Routine::Handle h, RoutineOwner& owner);
  void Free(uint32_t slot);
  void Kill(uint32_t slot);
  /// Resumes a routine and, whenever it ends, the parent waiting for it.
  void Run(uint32_t slot);
  /// Runs the first step of a child awaited by a parent; true if the child has already ended.
  bool RunChildFirstStep(uint32_t child);
  void AddWait(Routine::Handle h, WaitKind kind, float seconds);
  void AddEndOfFrame(Routine::Handle h);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Wait> waits_, endOfFrame_, ready_;
  uint64_t frame_ = 0;
  double scaledTime_ = 0.0, realTime_ = 0.0;
  size_t live_ = 0;
};

}  // namespace platform
