#pragma once
// A program as CAM software writes it for 3D work, of about the size asked: a header, then
// long runs of short G01 moves on X Y Z, now and then an arc, and between two passes (as
// many as asked, spread evenly) a comment, a retract and a plunge at F800. Every block is
// numbered by pas. The same arguments give the same program.
#include <cstddef>
#include <string>

namespace soutien {

std::string Programme_fao(size_t octets, unsigned graine = 1, int pas = 10, size_t passes = 0);

}  // namespace soutien
