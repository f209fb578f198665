/*
 * Supplies one shared, stateless progress object whose continuer answers true on every call.
 */
#include "commun/avancement.h"

namespace commun {

namespace {
struct Sans_avancement : Avancement {
  bool continuer(size_t, size_t) override { return true; }
};
}  // namespace

Avancement& sans_avancement() {
  static Sans_avancement a;
  return a;
}

}  // namespace commun
