#pragma once

#include "Orvask/FilePath.h"

/// The files that exist even without game data: the ten stock badges, "badges\default.tga" and "badges\0.tga" to
/// "badges\8.tga". They can be read by name but not listed.
class BuiltinSource final : public FilePath::Source {
public:
    ByteStreamProxy open(std::string_view name, StreamMode mode) override;
    FileType typeOf(std::string_view name) const override;
};
