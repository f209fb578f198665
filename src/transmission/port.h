#pragma once
// The line to the control, as plain procedures: a device, a TCP link to a serial device
// server, or a scripted port in the tests. Nothing here blocks longer than it is told to.
#include <functional>
#include <string>

#include "transmission/reglages.h"

namespace transmission {

struct Port {
  std::string nom;  // the device or tcp:HOST:PORT, for messages
  // Writes up to n bytes without waiting: the count written (0 when the line takes none
  // now), or -errno.
  std::function<long(const char* octets, size_t n)> ecrire;
  // Waits up to attente seconds for bytes and reads those there are, up to n: their count,
  // 0 when none came in time, or -errno (ECONNRESET when the other end has gone). The
  // senders and receivers wait only through it, so it is also their sleep.
  std::function<long(char* tampon, size_t n, double attente)> lire;
  // The bytes written that have not yet left the line (0 when the port cannot tell, as a
  // pty or a socket), or -errno. Never waits.
  std::function<long()> en_sortie;
  // Seconds of a monotonic clock.
  std::function<double()> horloge;
  std::function<void()> fermer;
};

struct Ouverture {
  Port port;
  std::string message;  // why it could not be opened (CP850); empty when open
  bool ok() const { return message.empty(); }
};

// Opens the port of the settings: a device in raw mode with the line settings, locked for
// this program alone (TIOCEXCL and flock); or tcp:HOST:PORT, connected within
// attente_connexion seconds. With xon_xoff the kernel leaves XON and XOFF to the program
// (IXON off) and sends them itself when its input fills (IXOFF on).
Ouverture ouvrir_port(const Reglages_transmission& r, double attente_connexion = 5);

// HOST and PORT of "tcp:HOST:PORT" (HOST may be [v6]); false when it is not of that form.
bool lire_adresse_tcp(const std::string& port, std::string& hote, std::string& service);

// The French reason of a failure on an open port (CP850).
std::string raison_port(long code);

// Seconds of the monotonic clock, for real ports.
double horloge_monotone();

}  // namespace transmission
