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

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

class Engine;
class Component;

class [[nodiscard("a Sequence does nothing until it is started or awaited")]] Sequence {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    Component* owner = nullptr;                        // the component this sequence is a member of, if any
    std::uint64_t root = 0;                            // the started sequence this one runs inside
    std::coroutine_handle<promise_type> continuation;  // the sequence awaiting this one
    std::coroutine_handle<promise_type> callee;        // the sequence this one awaits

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
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        if (!next) return std::noop_coroutine();
        next.promise().callee = {};
        return next;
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
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept {
    auto& callee = h_.promise();
    callee.engine = caller.promise().engine;
    callee.root = caller.promise().root;
    if (!callee.owner) callee.owner = caller.promise().owner;
    callee.continuation = caller;
    caller.promise().callee = h_;
    return h_;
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
