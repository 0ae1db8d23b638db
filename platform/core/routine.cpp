#include "platform/core/routine.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/core/app_identity.h"

namespace platform {
namespace {

// Free lists of coroutine frames by size class, one set per thread, so engines on different
// threads never share one. Frames of the same routine type come back to the same class, so
// after the first few shots nothing new is allocated. A frame freed on another thread than
// the one that made it simply joins that thread's lists.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  FreeFrame* lists[kClasses] = {};
  bool alive = true;

  // The thread ends: its spare frames go back to the heap.
  ~FramePool() {
    alive = false;
    for (FreeFrame*& list : lists) {
      while (FreeFrame* f = list) {
        list = f->next;
        ::operator delete(f);
      }
    }
  }
};

thread_local FramePool t_framePool;

std::size_t ClassOf(std::size_t size) {
  return (size + kClassBytes - 1) / kClassBytes;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t cls = ClassOf(size);
  if (cls >= kClasses) return ::operator new(size);
  FreeFrame*& list = t_framePool.lists[cls];
  if (FreeFrame* f = list) {
    list = f->next;
    return f;
  }
  return ::operator new(cls* kClassBytes);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  std::size_t cls = ClassOf(size);
  // Past the thread's end (a routine of an object destroyed later) there is no pool to keep.
  if (cls >= kClasses || !t_framePool.alive) {
    ::operator delete(p);
    return;
  }
  auto* f = static_cast<FreeFrame*>(p);
  f->next = t_framePool.lists[cls];
  t_framePool.lists[cls] = f;
}

void Routine::promise_type::unhandled_exception() noexcept {
  PrintNote("an exception escaped a timed routine");
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
  Scheduler* sched = parent.promise().scheduler;
  assert(sched && "a Routine can only be awaited inside a started routine");
  uint32_t parentSlot = parent.promise().slot;
  RoutineOwner& owner = *sched->slots_[parentSlot].owner;
  uint32_t child = sched->Allocate(Release(), owner);
  sched->slots_[child].parent = parentSlot;
  sched->slots_[child].parentGeneration = sched->slots_[parentSlot].generation;
  // Resume the child here rather than by symmetric transfer: g++ 12 does not
  // always make that a tail call, and long chains would grow the stack.
  bool ended = sched->RunChildFirstStep(child);
  return !ended;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->AddWait(h, Scheduler::WaitKind::kScaled, seconds);
}
void WaitRealtime::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->AddWait(h, Scheduler::WaitKind::kReal, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->AddWait(h, Scheduler::WaitKind::kNextFrame, 0.0f);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->AddEndOfFrame(h);
}

Scheduler::Scheduler() {
  slots_.reserve(1024);
  waits_.reserve(1024);
  endOfFrame_.reserve(64);
  ready_.reserve(1024);
}

Scheduler::~Scheduler() {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].handle) slots_[i].handle.destroy();
  }
}

uint32_t Scheduler::Allocate(Routine::Handle h, RoutineOwner& owner) {
  uint32_t s;
  if (!freeSlots_.empty()) {
    s = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    s = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[s];
  slot.handle = h;
  slot.owner = &owner;
  slot.parent = kNoRoutine;
  slot.running = false;
  slot.killed = false;
  slot.prev = kNoRoutine;
  slot.next = owner.firstRoutine;
  if (owner.firstRoutine != kNoRoutine) slots_[owner.firstRoutine].prev = s;
  owner.firstRoutine = s;
  h.promise().scheduler = this;
  h.promise().slot = s;
  ++live_;
  return s;
}

void Scheduler::Free(uint32_t s) {
  Slot& slot = slots_[s];
  if (slot.prev != kNoRoutine) {
    slots_[slot.prev].next = slot.next;
  } else {
    slot.owner->firstRoutine = slot.next;
  }
  if (slot.next != kNoRoutine) slots_[slot.next].prev = slot.prev;
  Routine::Handle h = slot.handle;
  slot.handle = {};
  slot.owner = nullptr;
  ++slot.generation;
  freeSlots_.push_back(s);
  --live_;
  // Last: destroying the frame runs the locals' destructors, which may call anything.
  h.destroy();
}

void Scheduler::Kill(uint32_t s) {
  if (slots_[s].running) {
    slots_[s].killed = true;
  } else {
    Free(s);
  }
}

void Scheduler::Run(uint32_t s) {
  for (;;) {
    slots_[s].running = true;
    Routine::Handle h = slots_[s].handle;
    h.resume();
    slots_[s].running = false;
    bool ended = h.done();
    if (!ended && !slots_[s].killed) return;
    uint32_t parent = slots_[s].parent;
    uint32_t parentGen = slots_[s].parentGeneration;
    Free(s);
    // A child that ended hands control back to the routine that awaited it.
    if (parent == kNoRoutine || slots_[parent].generation != parentGen || slots_[parent].killed ||
        !slots_[parent].handle) {
      return;
    }
    s = parent;
  }
}

bool Scheduler::RunChildFirstStep(uint32_t child) {
  slots_[child].running = true;
  Routine::Handle h = slots_[child].handle;
  h.resume();
  slots_[child].running = false;
  if (h.done() || slots_[child].killed) {
    Free(child);
    return true;
  }
  return false;
}

RoutineId Scheduler::Start(Routine routine, RoutineOwner& owner) {
  if (routine.IsEmpty()) return {};
  uint32_t s = Allocate(routine.Release(), owner);
  RoutineId id{s, slots_[s].generation};
  Run(s);
  return id;
}

bool Scheduler::IsRunning(RoutineId id) const {
  return id.IsValid() && id.slot < slots_.size() && slots_[id.slot].generation == id.generation &&
         slots_[id.slot].handle && !slots_[id.slot].killed;
}

void Scheduler::Stop(RoutineId id) {
  if (IsRunning(id)) Kill(id.slot);
}

void Scheduler::StopAll(RoutineOwner& owner) {
  // Restart from the head after each kill: a frame's destructors may stop other routines.
  uint32_t s = owner.firstRoutine;
  while (s != kNoRoutine) {
    if (!slots_[s].killed) {
      Kill(s);
      s = owner.firstRoutine;
    } else {
      s = slots_[s].next;
    }
  }
}

void Scheduler::AddWait(Routine::Handle h, WaitKind kind, float seconds) {
  uint32_t s = h.promise().slot;
  double base = kind == WaitKind::kReal ? realTime_ : scaledTime_;
  waits_.push_back({s, slots_[s].generation, kind, frame_, base + static_cast<double>(seconds)});
}

void Scheduler::AddEndOfFrame(Routine::Handle h) {
  uint32_t s = h.promise().slot;
  endOfFrame_.push_back({s, slots_[s].generation, WaitKind::kNextFrame, frame_, 0.0});
}

void Scheduler::ResumeWaits() {
  // Split into the waits that are over (in order) and the rest, then resume:
  // routines that wait again append to waits_ and cannot resume in this frame.
  ready_.clear();
  size_t keep = 0;
  for (size_t i = 0; i < waits_.size(); ++i) {
    const Wait& w = waits_[i];
    if (slots_[w.slot].generation != w.generation) continue;  // stopped meanwhile
    bool over =
        w.frame < frame_ && (w.kind == WaitKind::kNextFrame ||
                             (w.kind == WaitKind::kScaled ? scaledTime_ : realTime_) >= w.until);
    if (over) {
      ready_.push_back(w);
    } else {
      waits_[keep++] = w;
    }
  }
  waits_.resize(keep);
  for (size_t i = 0; i < ready_.size(); ++i) {
    const Wait w = ready_[i];
    if (slots_[w.slot].generation == w.generation && slots_[w.slot].handle) Run(w.slot);
  }
}

void Scheduler::ResumeEndOfFrame() {
  ready_.clear();
  ready_.swap(endOfFrame_);
  for (size_t i = 0; i < ready_.size(); ++i) {
    const Wait w = ready_[i];
    if (slots_[w.slot].generation == w.generation && slots_[w.slot].handle) Run(w.slot);
  }
  ready_.clear();
  // Keep both buffers' capacity: swap left endOfFrame_ with ready_'s old storage.
  if (endOfFrame_.capacity() < 64) endOfFrame_.reserve(64);
}

}  // namespace platform
