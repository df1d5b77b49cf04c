// Timed sequences as C++20 coroutines: wait game or real seconds, wait one frame, await another.
//
//   engine::Sequence Panel::showStar() { co_await engine::wait(0.2); star->setActive(true); }
//   engine::SequenceHandle h = start(showStar());  // runs at once up to the first wait
//   h.stop();                                       // optional; it also ends with this object
//
// A sequence that is a member function of a component belongs to that component, whoever starts
// or awaits it, and ends when the component's object goes. A sequence that is no component's
// member (a free function) belongs to whoever starts or awaits it.
#pragma once

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/engine/coroutine.h"

namespace engine {

class Engine;
class Component;

namespace detail {
// Resumes `h` from a plain function: a resume written in a coroutine right before it suspends is
// compiled as a tail call, which some WebAssembly engines cannot run.
void resumeCaller(std::coroutine_handle<> h);
}  // namespace detail

class [[nodiscard("a Sequence does nothing until it is started or awaited")]] Sequence {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    Component* owner = nullptr;                        // the component this sequence is a member of, if any
    std::uint64_t root = 0;                            // the started sequence this one runs inside
    std::coroutine_handle<promise_type> continuation;  // the sequence awaiting this one
    std::coroutine_handle<promise_type> callee;        // the sequence this one awaits
    bool startedByCaller = false;                      // its caller's co_await is running it now

    // A member coroutine of a component sees the component as its first argument (so does a free
    // one whose first parameter is a component).
    promise_type() = default;
    template <typename Self, typename... Args>
    promise_type(Self& self, Args&...) {
      if constexpr (std::is_convertible_v<std::remove_cvref_t<Self>*, Component*>)
        owner = const_cast<std::remove_cvref_t<Self>*>(&self);
    }

    Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // At its end a sequence hands control back to the one awaiting it. When that one's co_await
    // is still running it (it ended without waiting), the co_await goes on by itself; when it
    // ended later (resumed by the engine after a wait), the awaiting sequence is resumed from
    // here. Nothing of this frame is touched after that resume: the awaiting sequence may have
    // destroyed it.
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        if (!next) return;
        next.promise().callee = {};
        if (h.promise().startedByCaller) return;
        detail::resumeCaller(next);
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence && o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  bool done() const { return !h_ || h_.done(); }

  // Awaiting another sequence starts it at once and resumes the caller when it has ended. If the
  // awaited sequence's owner goes first, the caller ends with it and never resumes.
  // The awaited sequence runs inside this call, not by a jump to it (which needs tail calls, and
  // some WebAssembly engines have none): if it ends without waiting, the caller goes straight on
  // (false), so a loop of such awaits never deepens the stack; if it waits, the caller stays
  // suspended until its end resumes it (FinalAwaiter).
  bool await_ready() const noexcept { return done(); }
  bool await_suspend(Handle caller) noexcept {
    auto& callee = h_.promise();
    callee.engine = caller.promise().engine;
    callee.root = caller.promise().root;
    if (!callee.owner) callee.owner = caller.promise().owner;
    callee.continuation = caller;
    caller.promise().callee = h_;
    callee.startedByCaller = true;
    h_.resume();
    callee.startedByCaller = false;
    return !h_.done();
  }
  void await_resume() const noexcept {}

 private:
  friend class Engine;
  explicit Sequence(Handle h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Stops a started sequence. Copyable; stopping after the sequence has ended, or after its owner
// went, does nothing. Valid as long as the engine lives.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  // Ends the sequence (and whatever it awaits) now; one that is running at this moment ends at
  // its next wait.
  void stop();
  bool running() const;

 private:
  friend class Engine;
  SequenceHandle(Engine* engine, std::uint64_t root) : engine_(engine), root_(root) {}
  Engine* engine_ = nullptr;
  std::uint64_t root_ = 0;
};

// Resumes on the first frame whose game time is at or after now + seconds (scaled time).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes on the first frame whose real time is at or after now + seconds, whatever the time
// scale (a paused game still counts these).
struct WaitUnscaled {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds}; }
inline WaitUnscaled waitUnscaled(double seconds) { return {seconds}; }
inline NextFrame nextFrame() { return {}; }

}  // namespace engine
