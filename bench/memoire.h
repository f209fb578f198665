#pragma once
// The heap the program uses, counted by the benchmark binary's own operator new and
// delete: what is in use now, and the most it was since the peak was last set back.
#include <cstddef>

namespace memoire {

size_t en_usage();
size_t pic();
void remettre_pic();  // the peak starts again from what is in use now

}  // namespace memoire
