#pragma once

#include "FX/FXProp.h"

enum class FXStyle { Spray, Ring, Beam, Trail, Combo, Conditional, Light, Hyperspace, LensFlare };

/// The Lua file that defines an effect type:
///
///     fx = {style = "STYLE_RING", properties = {property_00 = {name = "Duration", type = "VARTYPE_FLOAT", value = 2}}}
namespace FXFile {

struct Definition {
    FXStyle style = FXStyle::Spray;
    std::vector<FXPropInfo> properties;
};

/// Nothing for a file that is missing or has any fault.
std::optional<Definition> read(std::string_view path);
bool write(std::string_view path, const Definition& definition);

std::string_view styleName(FXStyle style);
std::string_view varTypeName(const FXVar& value);

}  // namespace FXFile
