// The long operations of the terminal view: the work on a thread of its own, the event loop
// and the progress box on the program's.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "commun/signaux.h"

#include "ui/terminal/boucle.h"
#include "ui/terminal/bureau.h"
#include "ui/terminal/ecran_terminal.h"
#include "ui/terminal/fenetre_vue.h"
#include "ui/terminal/progression.h"

namespace ui::terminal {

bool Ecran_terminal::mener(std::string_view libelle, const std::function<void(commun::Avancement&)>& travail,
                           const std::function<void(size_t)>& sur_etape) {
  if (!ctx_->app) return Ecran::mener(libelle, travail, sur_etape);
  // What the work and the loop share: its progress, and the user's stop.
  struct Partage : commun::Avancement {
    std::atomic<size_t> fait{0}, total{0};
    std::atomic<bool> arret{false};
    std::atomic<size_t> etape_{0};
    bool continuer(size_t f, size_t t) override {
      fait.store(f, std::memory_order_relaxed);
      total.store(t, std::memory_order_relaxed);
      return !arret.load(std::memory_order_relaxed);
    }
    void etape(size_t n) override { etape_.store(n, std::memory_order_relaxed); }
    std::mutex m_detail;
    std::string detail_;
    void detail(std::string_view d) override {
      std::lock_guard<std::mutex> v(m_detail);
      detail_.assign(d);
    }
    std::string lire_detail() {
      std::lock_guard<std::mutex> v(m_detail);
      return detail_;
    }
  } partage;
  // The last step told to the forms' side.
  size_t etape_vue = 0;
  auto suivre_etape = [&] {
    size_t n = partage.etape_.load(std::memory_order_relaxed);
    if (n != etape_vue && sur_etape) sur_etape(n);
    etape_vue = n;
  };
  std::mutex m;
  std::condition_variable fin;
  std::atomic<bool> fini{false};
  std::exception_ptr erreur;
  const int reveil = ctx_->app->descripteur_reveil();
  // The signals are the interface thread's: their handlers run there, never on the work.
  std::thread fil = commun::fil_sans_signaux([&] {
    try {
      travail(partage);
    } catch (...) {
      erreur = std::current_exception();
    }
    std::lock_guard<std::mutex> verrou(m);
    fini = true;
    fin.notify_all();
    reveiller_boucle(reveil);
  });
  {
    std::unique_lock<std::mutex> verrou(m);
    fin.wait_for(verrou, std::chrono::milliseconds(200), [&] { return fini.load(); });
  }
  if (!fini) {
    {
      terminal::Boite_progression b(ctx_->bureau, *ctx_, libelle);
      b.executer([&] { return fini.load(); },
                 [&] {
                   suivre_etape();
                   size_t t = partage.total.load(std::memory_order_relaxed);
                   size_t f = partage.fait.load(std::memory_order_relaxed);
                   return t == 0 ? 0 : static_cast<int>(std::min<size_t>(99, f * 100 / t));
                 },
                 [&] { partage.arret = true; }, [&] { return partage.lire_detail(); });
    }
    terminal::reprendre_fenetre(*ctx_);
  }
  fil.join();
  if (erreur) {
    try {
      std::rethrow_exception(erreur);
    } catch (const std::bad_alloc&) {
      message("Quelmar", Message_memoire(libelle), Boutons::ok);
      return true;
    }
  }
  suivre_etape();
  return partage.arret;
}

}  // namespace ui::terminal
