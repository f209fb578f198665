/*
 * Opens /dev/null until an open fails, then closes them all and restores the limit on destruction.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "soutien/soutien.h"

namespace soutien {

Plus_de_canal::Plus_de_canal() {
  getrlimit(RLIMIT_NOFILE, &avant);
  rlimit bas = avant;
  // Only the soft limit drops, so raising it again needs no privilege.
  bas.rlim_cur = std::min<rlim_t>(avant.rlim_cur, 256);
  setrlimit(RLIMIT_NOFILE, &bas);
  for (;;) {
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    pris.push_back(fd);
  }
}

Plus_de_canal::~Plus_de_canal() {
  for (int fd : pris) ::close(fd);
  setrlimit(RLIMIT_NOFILE, &avant);
}

}  // namespace soutien
