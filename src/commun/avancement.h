#pragma once
// How far a long piece of work has got, and whether it is to go on. The work (reading or
// saving a file, a renumbering, a verification, a preview, a search to the end) calls
// continuer now and then, often enough that a stop is felt within a tenth of a second;
// when it answers false the work returns at once, and its caller changes nothing.
#include <cstddef>
#include <string_view>

namespace commun {

class Avancement {
 public:
  virtual ~Avancement() = default;
  // fait out of total (any unit); false once the work is to stop.
  virtual bool continuer(size_t fait, size_t total) = 0;
  // The work begins its step n (a verification's rule n): its caller may show it.
  virtual void etape(size_t) {}
  // Where the work is, in words (CP850: "1 234 / 5 678 octets, ligne 13, reste 42 s"): its
  // caller may show it beside the percentage. The latest one counts.
  virtual void detail(std::string_view) {}
};

// Goes on to the end and shows nothing.
Avancement& sans_avancement();

}  // namespace commun
