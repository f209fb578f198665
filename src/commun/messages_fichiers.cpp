/*
 * Turns the code of a failed file access into French text in code page 850. The read and write
 * messages put the file name and the reason for the code into one sentence, and the save message
 * falls back on the write one. Names are joined as they come, since they are already in code page
 * 850; only the accented literals go through cp850.
 */
#include "commun/messages_fichiers.h"

#include <cerrno>

#include "commun/cp850.h"
#include "commun/fichiers.h"

namespace commun {

std::string pas_ordinaire(const std::string& nom) {
  return cp850("Le fichier ") + nom + cp850(" n'est pas un fichier ordinaire.");
}

std::string raison(int code) {
  const char* r = nullptr;
  // errno values are positive, so the program's own negative codes share this switch without
  // clashing.
  switch (code) {
    case ENOENT: r = "fichier ou répertoire introuvable"; break;
    case EACCES:
    case EPERM: r = "permission refusée"; break;
    case EROFS: r = "le disque est protégé en écriture"; break;
    case ENOSPC: r = "le disque est plein"; break;
#ifdef EDQUOT
    case EDQUOT: r = "le quota du disque est dépassé"; break;
#endif
    case EISDIR: r = "c'est un répertoire"; break;
    case ENOTDIR: r = "un élément du chemin n'est pas un répertoire"; break;
    case EMFILE:
    case ENFILE: r = "plus de canal de fichier libre"; break;
    case EFBIG: r = "le fichier est trop grand"; break;
    case EIO: r = "erreur d'entrée/sortie du disque"; break;
    case ENAMETOOLONG: r = "le nom est trop long"; break;
    case EBUSY: r = "le fichier est occupé"; break;
    case EEXIST: r = "le fichier existe déjà"; break;
    case ELOOP: r = "c'est un lien symbolique"; break;
    case EILSEQ: r = "le nom contient un caractère que ce système ne peut pas écrire"; break;
    case ECRITURE_INTERDITE: r = "le fichier est protégé en écriture"; break;
    case PAS_ORDINAIRE: r = "ce n'est pas un fichier ordinaire"; break;
    // Returns at once because r is still null here; a new case must set r before its break.
    default: return cp850("erreur système ") + std::to_string(code);
  }
  return cp850(r);
}

std::string message_lecture(const std::string& nom, const Echec& e) {
  if (e.code == PAS_ORDINAIRE) return pas_ordinaire(nom);
  return cp850("Le fichier ") + nom + cp850(" n'a pas pu être lu : ") + raison(e.code) + ".";
}

std::string message_ecriture(const std::string& nom, const Echec& e) {
  if (e.code == PAS_ORDINAIRE) return pas_ordinaire(nom);
  return cp850("Le fichier ") + nom + cp850(" n'a pas pu être écrit : ") + raison(e.code) + ".";
}

std::string message_sauvegarde(const std::string& nom, const Echec& e) {
  // Only these two failures get the save heading: EACCES, for example, is not protege() and ends
  // as message_ecriture's "permission refusée".
  if (e.plus_de_canal()) return "Sauvegarde Impossible!";
  if (e.protege()) return "Sauvegarde Impossible!\r\n" + cp850("Le fichier ") + nom + cp850(" est protégé en écriture.");
  return message_ecriture(nom, e);
}

}  // namespace commun
