#pragma once
// The signals sent from outside (a hang-up, a stop request, a continue, a resize) belong to
// the interface thread: every thread the program starts blocks them, so that their handlers
// run there, and a handler only raises a flag, taken once between two events.
#include <atomic>
#include <csignal>
#include <thread>
#include <utility>

namespace commun {

// Those signals blocked on the calling thread for the scope's life, then its mask as it was.
class Signaux_asynchrones_bloques {
 public:
  Signaux_asynchrones_bloques();
  ~Signaux_asynchrones_bloques();
  Signaux_asynchrones_bloques(const Signaux_asynchrones_bloques&) = delete;
  Signaux_asynchrones_bloques& operator=(const Signaux_asynchrones_bloques&) = delete;

 private:
  sigset_t avant_;
};

// A thread born with them blocked (a thread starts with its creator's mask).
template <typename F>
std::thread fil_sans_signaux(F&& f) {
  Signaux_asynchrones_bloques bloques;
  return std::thread(std::forward<F>(f));
}

// What a handler tells the loop: the last signal raised, taken (and cleared) in one step, so
// that one raised between a look and a clear is never lost.
class Drapeau_signal {
 public:
  static_assert(std::atomic<int>::is_always_lock_free, "a handler may only touch a lock-free flag");
  void lever(int signal) noexcept { valeur_.store(signal); }
  // The signal raised since the last take, or 0.
  int prendre() noexcept { return valeur_.exchange(0); }

 private:
  std::atomic<int> valeur_{0};
};

}  // namespace commun
