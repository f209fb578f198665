#pragma once
// The progress line of a long operation: its label and a percentage, shown over the
// windows while the work runs on its own thread. Only Escape and a click on the button stop
// it: the other keys typed meanwhile (a word that begins with its letter, Enter, Space) and
// a paste are held, and go where the focus is, in order, once it has ended.
#include <final/final.h>

#include <functional>
#include <string>
#include <string_view>

namespace ui::terminal {

struct Contexte;

class Boite_progression : public finalcut::FDialog {
 public:
  Boite_progression(finalcut::FWidget* parent, Contexte& ctx, std::string_view libelle);
  ~Boite_progression() override;
  // Runs modally until fini() holds, showing pourcent() as it changes, and detail() (the
  // work's words, CP850) on a row of its own once it says something; arreter() at the
  // first Escape or click, after which the box waits for the work to return.
  void executer(const std::function<bool()>& fini, const std::function<int()>& pourcent,
                const std::function<void()>& arreter, const std::function<std::string()>& detail = {});
  void show() override;
  void hide() override;

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onClose(finalcut::FCloseEvent* ev) override;

 private:
  void montrer_pourcent(int p);
  void montrer_detail(const std::string& d);
  void demander_arret();
  Contexte& ctx_;
  std::wstring libelle_;
  finalcut::FLabel* ligne_ = nullptr;
  finalcut::FLabel* detail_ = nullptr;  // made at the work's first words
  std::string detail_montre_;
  finalcut::FButton* bouton_ = nullptr;
  std::function<void()> arreter_;
  bool arret_demande_ = false;
  int pourcent_ = -1;
};

}  // namespace ui::terminal
