/*
 * Blocks a fixed set of signals on the calling thread and saves its former mask, which the
 * destructor must restore on that same thread.
 */
#include "commun/signaux.h"

#include <pthread.h>

namespace commun {

Signaux_asynchrones_bloques::Signaux_asynchrones_bloques() {
  sigset_t s;
  sigemptyset(&s);
  for (int n : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCONT, SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGALRM, SIGUSR1,
                SIGUSR2, SIGCHLD})
    sigaddset(&s, n);
  pthread_sigmask(SIG_BLOCK, &s, &avant_);
}

Signaux_asynchrones_bloques::~Signaux_asynchrones_bloques() { pthread_sigmask(SIG_SETMASK, &avant_, nullptr); }

}  // namespace commun
