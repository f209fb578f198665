// The signals from outside belong to the interface thread: the threads the program starts
// block them, and a handler's flag is taken once, never lost between a look and a clear.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "commun/signaux.h"

namespace {

bool bloque(int s) {
  sigset_t m;
  pthread_sigmask(SIG_SETMASK, nullptr, &m);
  return sigismember(&m, s) == 1;
}

TEST(Signaux, UnFilLanceLesBloqueEtLAppelantGardeSonMasque) {
  ASSERT_FALSE(bloque(SIGHUP));
  std::atomic<int> bloques_dans_le_fil{0};
  const int dehors[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCONT, SIGWINCH};
  commun::fil_sans_signaux([&] {
    for (int s : dehors) bloques_dans_le_fil += bloque(s) ? 1 : 0;
  }).join();
  EXPECT_EQ(bloques_dans_le_fil.load(), 6);
  for (int s : dehors) EXPECT_FALSE(bloque(s)) << s;
}

std::atomic<pthread_t> fil_du_gestionnaire{};
commun::Drapeau_signal drapeau;
extern "C" void noter(int s) {
  fil_du_gestionnaire.store(pthread_self());
  drapeau.lever(s);
}

// A signal sent to the process while a worker runs is handled on the thread that does not
// block it: the one that started the worker.
TEST(Signaux, LeGestionnaireTourneSurLeFilQuiNeLesBloquePas) {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer's own background thread, which blocks nothing, may take the signal the
  // kernel hands to the process, and keeps it: the end-to-end signal scripts run there instead.
  GTEST_SKIP() << "sous ThreadSanitizer, un signal du processus peut aller à son propre fil";
#endif
  struct sigaction sa{}, avant{};
  sa.sa_handler = noter;
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &avant), 0);
  // The worker blocks it, so the kernel hands it to this thread, before the join returns.
  commun::fil_sans_signaux([] { ::kill(::getpid(), SIGUSR1); }).join();
  EXPECT_EQ(drapeau.prendre(), SIGUSR1);
  EXPECT_TRUE(pthread_equal(fil_du_gestionnaire.load(), pthread_self()));
  // Taken once.
  EXPECT_EQ(drapeau.prendre(), 0);
  sigaction(SIGUSR1, &avant, nullptr);
}

// A flag raised while the loop takes the previous one is never cleared unseen: the last one
// raised is always taken, by the take that overlaps it or by the next. (A look then a clear
// loses it now and then: about once in ten thousand runs here.)
TEST(Signaux, LeDernierSignalLeveNEstJamaisPerdu) {
  for (int essai = 0; essai < 2000; ++essai) {
    commun::Drapeau_signal d;
    std::atomic<bool> fini{false};
    std::atomic<int> dernier_pris{0};
    std::thread preneur([&] {
      while (!fini.load())
        if (int s = d.prendre(); s != 0) dernier_pris.store(s);
    });
    for (int s = 1; s <= 1000; ++s) d.lever(s);
    fini = true;
    preneur.join();
    if (int s = d.prendre(); s != 0) dernier_pris.store(s);
    ASSERT_EQ(dernier_pris.load(), 1000) << "essai " << essai;
  }
}

}  // namespace
