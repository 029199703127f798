#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class NIS;

/// Reads the motion data of a cinematic from its chunk file: a form "NIS " holding the chunks VERS, INFO, NURB, ANIM,
/// PATH, LEAD, FOLW and CMRA. Every chunk but VERS and INFO is a count and that many records; a record names the
/// objects of earlier chunks that it uses, so the file keeps them in that order.
///
/// A record that makes no sense (a curve of a bad degree or knot count, a path without a curve, a camera without an
/// eye, a frame rate of 0, a number that is not finite) is dropped with a trace and the rest is read. A file that is
/// cut short or garbled in its framing is refused as a whole, with one trace that names it.
namespace NisFile {

inline constexpr char kFormType[] = "NIS ";

bool read(NIS& nis, std::string_view path);
bool read(NIS& nis, std::vector<std::uint8_t> bytes, std::string_view name);

}  // namespace NisFile
