/*
 * Opens the line to the control, a serial device or a TCP link, and wraps it in the procedures of
 * a Port. ouvrir_port picks the kind from the text of the setting; ouvrir_appareil or ouvrir_tcp
 * then makes a Canal, sets it up and hands it to port_du_canal. The procedures of that Port share
 * the Canal, so closing through one copy closes it for all. A failure on the way becomes a French
 * message in the Ouverture, and the Canal's destructor releases what had been taken. Descriptors
 * are non-blocking; reading and connecting wait in poll.
 */
#include "transmission/port.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <memory>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/noms.h"

namespace transmission {

using commun::cp850;

namespace {

// The channel of an open port, closed with the last copy of the port that holds it.
struct Canal {
  int fd = -1;
  bool tty = false;
  bool pty = false;      // no line behind it: what is written has left at once
  bool reserve = false;  // TIOCEXCL and flock are ours
  ~Canal() { fermer(); }
  // Called by the Port's fermer and again by the destructor: fd at -1 makes the second call do
  // nothing, where a second close could hit a descriptor number since given to another file.
  void fermer() {
    if (fd < 0) return;
    // Only undone when we hold it: TIOCNXCL acts on the terminal itself, so a refused opening must
    // not lift another program's exclusive use.
    if (reserve) {
      ioctl(fd, TIOCNXCL);
      flock(fd, LOCK_UN);
    }
    close(fd);
    fd = -1;
  }
};

// termios takes codes, not plain numbers. B0 stands for a speed outside the table, and
// ouvrir_appareil refuses it before it can reach the line, where it would mean hanging up.
speed_t constante_vitesse(int v) {
  switch (v) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    case 2500000: return B2500000;
    case 3000000: return B3000000;
    case 3500000: return B3500000;
    case 4000000: return B4000000;
    default: return B0;
  }
}

// The slave side of a pty (Unix 98 ptys: majors 136 to 143).
bool est_pty(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}

// Rounds up, so that a short remainder still sleeps: 0.0004 s gives 1 ms, where rounding down
// would give 0 and make the caller spin. The cap of an hour keeps the product within an int.
int millisecondes(double attente) {
  if (attente <= 0) return 0;
  if (attente > 3600) return 3600 * 1000;
  return static_cast<int>(std::ceil(attente * 1000));
}

// Each procedure holds its own shared_ptr to the Canal, which therefore lives as long as one of
// them does. After fermer the others find fd at -1 and answer -EBADF.
Port port_du_canal(const std::shared_ptr<Canal>& canal, const std::string& nom) {
  Port p;
  p.nom = nom;
  p.ecrire = [canal](const char* octets, size_t n) -> long {
    if (canal->fd < 0) return -EBADF;
    const ssize_t w =
        canal->tty ? write(canal->fd, octets, n) : send(canal->fd, octets, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w >= 0) return w;
    // A full line or a signal is no error: 0 tells the caller to offer the same bytes again later.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    // Writing to a closed socket gives EPIPE (MSG_NOSIGNAL holds back the signal that would end
    // the program); it is given the same code as a link found cut when reading.
    return errno == EPIPE ? -ECONNRESET : -errno;
  };
  p.lire = [canal](char* tampon, size_t n, double attente) -> long {
    if (canal->fd < 0) return -EBADF;
    pollfd pf{canal->fd, POLLIN, 0};
    const int k = poll(&pf, 1, millisecondes(attente));
    if (k < 0) return errno == EINTR ? 0 : -errno;
    if (k == 0) return 0;
    // POLLIN is looked at first because a hang-up can come together with bytes still waiting:
    // those are read, and the cut is reported once none are left.
    if (!(pf.revents & POLLIN)) return (pf.revents & (POLLHUP | POLLERR)) ? -ECONNRESET : 0;
    const ssize_t r = read(canal->fd, tampon, n);
    if (r > 0) return r;
    if (r == 0) return -ECONNRESET;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return -errno;
  };
  p.en_sortie = [canal]() -> long {
    if (canal->fd < 0) return -EBADF;
    int n = 0;
    // An ioctl that fails also gives 0, so 0 does not prove that the last byte has left.
    if (!canal->tty || canal->pty || ioctl(canal->fd, TIOCOUTQ, &n) != 0) return 0;
    return n;
  };
  p.horloge = horloge_monotone;
  p.fermer = [canal] { canal->fermer(); };
  return p;
}

// The message must not be empty, since ok() judges by it alone; the port's procedures stay unset
// and must not be called.
Ouverture echec(const std::string& message) {
  Ouverture o;
  o.message = message;
  return o;
}

// The order matters: open, check that it is a terminal, reserve it, and only then change its
// settings, so that a line in use elsewhere is not disturbed. Each early return drops the last
// reference to the Canal, which closes it.
Ouverture ouvrir_appareil(const Reglages_transmission& r) {
  const std::string& nom = r.port;
  const std::string port = cp850("Le port ") + nom;
  std::string disque;
  if (!commun::nom_sur_disque(nom, disque)) return echec(port + cp850(" n'existe pas."));
  auto canal = std::make_shared<Canal>();
  // O_NONBLOCK keeps open from waiting for a carrier, as CLOCAL is not set yet; O_NOCTTY keeps the
  // line from becoming the program's controlling terminal.
  canal->fd = open(disque.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (canal->fd < 0) {
    switch (errno) {
      case ENOENT: return echec(port + cp850(" n'existe pas."));
      case ENXIO:
      case ENODEV: return echec(port + cp850(" n'existe pas : aucun appareil ne lui répond (débranché ?)."));
      case EACCES:
      case EPERM:
        return echec(port + cp850(" : permission refusée ; l'utilisateur doit être du groupe dialout "
                                  "(adduser UTILISATEUR dialout, puis une nouvelle session)."));
      case EBUSY: return echec(port + cp850(" est occupé par un autre programme."));
      default: return echec(port + cp850(" n'a pas pu être ouvert : ") + commun::raison(errno) + ".");
    }
  }
  if (!isatty(canal->fd)) return echec(port + cp850(" n'est pas un port série."));
  canal->tty = true;
  canal->pty = est_pty(canal->fd);
  // Another program's exclusive use (root would get through it) or its lock: busy.
  int exclusif = 0;
  if (ioctl(canal->fd, TIOCGEXCL, &exclusif) == 0 && exclusif)
    return echec(port + cp850(" est occupé par un autre programme."));
  if (flock(canal->fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    if (e == EWOULDBLOCK) return echec(port + cp850(" est occupé par un autre programme."));
    return echec(port + cp850(" n'a pas pu être réservé : ") + commun::raison(e) + ".");
  }
  // Set before TIOCEXCL is tried, so that a failure there still gives the lock back.
  canal->reserve = true;
  if (ioctl(canal->fd, TIOCEXCL) != 0)
    return echec(port + cp850(" n'a pas pu être réservé : ") + commun::raison(errno) + ".");
  termios t{};
  if (tcgetattr(canal->fd, &t) != 0) return echec(port + cp850(" n'est pas un port série."));
  // Raw mode first, then the settings on top: cfmakeraw itself sets 8 bits without parity, and
  // would undo them if called later.
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= r.bits == 7 ? CS7 : CS8;
  // PARENB turns parity on for even and odd alike; PARODD then makes it odd.
  if (r.parite != Parite::aucune) t.c_cflag |= PARENB;
  if (r.parite == Parite::impaire) t.c_cflag |= PARODD;
  if (r.arret == 2) t.c_cflag |= CSTOPB;
  if (r.controle == Controle::rts_cts) t.c_cflag |= CRTSCTS;
  // XON and XOFF from the control are read by the program, never eaten by the kernel.
  t.c_iflag &= ~(IXON | IXANY | IXOFF);
  if (r.controle == Controle::xon_xoff) t.c_iflag |= IXOFF;
  // With both at 0 a read returns at once with what is there; the waiting is left to poll in lire.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t v = constante_vitesse(r.vitesse);
  if (v == B0 || cfsetispeed(&t, v) != 0 || cfsetospeed(&t, v) != 0)
    return echec(port + cp850(" : la vitesse ") + std::to_string(r.vitesse) + cp850(" n'est pas possible."));
  if (tcsetattr(canal->fd, TCSANOW, &t) != 0) {
    // A pty has no line to frame: some kernels refuse its parity once set.
    const int e = errno;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD);
    t.c_cflag |= CS8;
    if (!canal->pty || tcsetattr(canal->fd, TCSANOW, &t) != 0)
      return echec(port + cp850(" n'accepte pas ces réglages : ") + commun::raison(e) + ".");
  }
  termios lu{};
  // tcsetattr succeeds when even one of the changes was made, so the speed is read back to learn
  // whether the driver took it.
  if (tcgetattr(canal->fd, &lu) != 0 || cfgetospeed(&lu) != v)
    return echec(port + cp850(" n'accepte pas la vitesse ") + std::to_string(r.vitesse) + ".");
  // Throws away what was queued before the settings applied, as it may have been framed at another
  // speed.
  tcflush(canal->fd, TCIOFLUSH);
  Ouverture o;
  o.port = port_du_canal(canal, nom);
  return o;
}

// Tries the addresses of the host in turn under one deadline: with 5 s, a first address that fails
// after 3 s leaves 2 s to the next. When none connects, the last error chooses the message.
Ouverture ouvrir_tcp(const Reglages_transmission& r, double attente) {
  std::string hote, service;
  if (!lire_adresse_tcp(r.port, hote, service))
    return echec(cp850("Le port ") + r.port + cp850(" n'est pas de la forme tcp:HÔTE:PORT (PORT de 1 à 65535)."));
  const std::string adresse = hote + ":" + service;
  addrinfo indices{};
  indices.ai_family = AF_UNSPEC;
  indices.ai_socktype = SOCK_STREAM;
  indices.ai_flags = AI_NUMERICSERV;
  addrinfo* liste = nullptr;
  const int g = getaddrinfo(hote.c_str(), service.c_str(), &indices, &liste);
  if (g != 0 || !liste) return echec(cp850("L'hôte ") + hote + cp850(" est inconnu (") + r.port + ").");
  std::unique_ptr<addrinfo, void (*)(addrinfo*)> garde(liste, freeaddrinfo);
  const double limite = horloge_monotone() + attente;
  int derniere = ETIMEDOUT;
  for (addrinfo* a = liste; a; a = a->ai_next) {
    auto canal = std::make_shared<Canal>();
    canal->fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (canal->fd < 0) {
      derniere = errno;
      continue;
    }
    int e = 0;
    if (connect(canal->fd, a->ai_addr, a->ai_addrlen) != 0) {
      e = errno;
      // On a non-blocking socket connect only starts the link. The socket becomes writable when
      // the attempt ends, well or badly, and SO_ERROR then tells which: 0 in e means connected.
      if (e == EINPROGRESS) {
        pollfd pf{canal->fd, POLLOUT, 0};
        int k;
        do {
          // The time left is worked out again after each signal, so interruptions do not lengthen
          // the wait.
          k = poll(&pf, 1, millisecondes(limite - horloge_monotone()));
        } while (k < 0 && errno == EINTR);
        if (k <= 0) {
          e = ETIMEDOUT;
        } else {
          socklen_t l = sizeof e;
          if (getsockopt(canal->fd, SOL_SOCKET, SO_ERROR, &e, &l) != 0) e = errno;
        }
      }
    }
    if (e != 0) {
      derniere = e;
      if (horloge_monotone() >= limite) break;
      continue;
    }
    // Pieces of 16 bytes go out at once, not gathered.
    const int un = 1;
    setsockopt(canal->fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    setsockopt(canal->fd, SOL_SOCKET, SO_KEEPALIVE, &un, sizeof un);
    Ouverture o;
    o.port = port_du_canal(canal, r.port);
    return o;
  }
  switch (derniere) {
    case ECONNREFUSED:
      return echec(cp850("La connexion à ") + adresse +
                   cp850(" a été refusée : rien n'y écoute (serveur de port série éteint, ou autre port ?)."));
    case ETIMEDOUT:
      return echec(adresse + cp850(" ne répond pas (") + std::to_string(static_cast<int>(std::lround(attente))) +
                   " s).");
    case ENETUNREACH:
    case EHOSTUNREACH: return echec(adresse + cp850(" est injoignable : pas de route sur le réseau."));
    default: return echec(cp850("La connexion à ") + adresse + cp850(" a échoué : ") + raison_port(-derniere) + ".");
  }
}

}  // namespace

double horloge_monotone() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// tcp:[::1]:4001 gives ::1 and 4001: the brackets keep the colons of the address apart from the
// one before the port. Without brackets the last colon divides. On false, hote and service may
// already have been changed.
bool lire_adresse_tcp(const std::string& port, std::string& hote, std::string& service) {
  if (port.size() < 4 || commun::majuscules_ascii(port.substr(0, 4)) != "TCP:") return false;
  const std::string reste = port.substr(4);
  size_t deux_points;
  if (!reste.empty() && reste[0] == '[') {
    const size_t crochet = reste.find(']');
    if (crochet == std::string::npos || crochet + 1 >= reste.size() || reste[crochet + 1] != ':') return false;
    hote = reste.substr(1, crochet - 1);
    deux_points = crochet + 1;
  } else {
    deux_points = reste.rfind(':');
    if (deux_points == std::string::npos) return false;
    hote = reste.substr(0, deux_points);
  }
  service = reste.substr(deux_points + 1);
  // Five digits at most keep n within 99999, so the sum below cannot overflow; the range test then
  // refuses 0 and 65536.
  if (hote.empty() || service.empty() || service.size() > 5) return false;
  long n = 0;
  for (char c : service) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 65535;
}

// Takes the code with either sign, since the port's procedures return -errno.
std::string raison_port(long code) {
  const int e = static_cast<int>(code < 0 ? -code : code);
  switch (e) {
    case ECONNRESET:
    case EPIPE: return cp850("la liaison a été coupée");
    case EIO: return cp850("erreur d'entrée/sortie sur la ligne (appareil débranché ?)");
    case ENXIO:
    case ENODEV: return cp850("le port a disparu (appareil débranché ?)");
    case ECONNREFUSED: return cp850("connexion refusée");
    case ETIMEDOUT: return cp850("pas de réponse");
    default: return commun::raison(e);
  }
}

// A text that starts with tcp: in any case is never tried as a device, so a badly formed one gets
// the message about its form.
Ouverture ouvrir_port(const Reglages_transmission& r, double attente_connexion) {
  if (r.port.size() >= 4 && commun::majuscules_ascii(r.port.substr(0, 4)) == "TCP:")
    return ouvrir_tcp(r, attente_connexion);
  return ouvrir_appareil(r);
}

}  // namespace transmission
