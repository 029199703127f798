// The registry of effect types.

#include "Debug/Debug.h"
#include "FX/Styles/FXStyles.h"
#include "Orvask/FilePath.h"
#include "Orvask/LogFile.h"

namespace {

constexpr std::string_view kDataPath = "DATA:ART/FX/";
constexpr std::string_view kStandInType = "badfx";
constexpr std::string_view kStylePrefix = "STYLE_";  // which the dump leaves out

/// Nothing for a name that leads out of the effects folder: names also come from saved games.
std::optional<std::string> definitionPath(std::string_view name) {
    // The test is on the text alone, so a name such as "a..b" is refused as well. An accepted
    // "ring" becomes "DATA:ART/FX/ring.lua".
    if (name.find("..") != name.npos || name.find(':') != name.npos || name.starts_with('/') || name.starts_with('\\'))
        return std::nullopt;
    return std::string(kDataPath).append(name).append(".lua");
}

std::unique_ptr<FXManager::Type> makeType(FXStyle style) {
    // Indexed by the value of FXStyle, so the order must match the enum: Beam is 2 and picks the
    // third entry. A new style needs its maker at the same place.
    constexpr std::unique_ptr<FXManager::Type> (*kMakers[])() = {
        FXSpray::makeType,       FXRing::makeType,  FXBeam::makeType,       FXTrail::makeType,    FXCombo::makeType,
        FXConditional::makeType, FXLight::makeType, FXHyperspace::makeType, FXLensFlare::makeType};
    return kMakers[static_cast<std::size_t>(style)]();
}

}  // namespace

std::unique_ptr<FXManager::Type> FXManager::createType(std::string_view name) const {
    const std::optional<std::string> path = definitionPath(name);
    std::optional<FXFile::Definition> definition = path ? FXFile::read(*path) : std::nullopt;
    if (!definition)
        return nullptr;
    std::unique_ptr<Type> type = makeType(definition->style);
    // The result of setProperty() is not looked at: an unknown name or an unfit value leaves the
    // type's own default, and the rest of the definition still loads.
    for (FXPropInfo& property : definition->properties)
        type->setProperty(property.name, std::move(property.value));
    return type;
}

FXManager::Type* FXManager::findType(std::string_view name) {
    return findType(name, true);
}

FXManager::Type* FXManager::findType(std::string_view name, bool traced) {
    if (name.empty())
        return nullptr;
    // The entry found may be null. Failures are remembered too, so a bad name does not read its
    // file again at every request.
    if (const auto found = m_types.find(name); found != m_types.end())
        return found->second.get();

    const std::string key = toLower(name);
    std::unique_ptr<Type> type = createType(name);
    const bool standsIn = !type;
    if (standsIn) {
        if (traced)
            dbTracef("FX -- could not load effect '%s'", key.c_str());
        type = createType(kStandInType);
    }
    if (type) {
        type->m_name = key;
        type->m_standsIn = standsIn;
    }
    Type* added = (m_types[key] = std::move(type)).get();
    m_stats.types.set(m_types.size());
    return added;
}

void FXManager::prepare(Type& type) {
    // The mark is set before the dependencies are loaded, so types that start each other do not
    // recurse forever: A prepares B, B asks for A, and A returns here.
    if (std::exchange(type.m_prepared, true))
        return;
    type.prepare();
    for (const std::string& name : type.collectDependencies())
        preloadType(name);
}

void FXManager::preloadType(std::string_view name) {
    if (Type* type = findType(name))
        prepare(*type);
}

std::optional<float> FXManager::getTypeDuration(std::string_view name) {
    Type* type = findType(name);
    // The mark guards against a loop, should getDuration() ask for the durations of other types. A
    // request that comes back to a type still being measured gets nothing, and the outer call
    // clears the mark.
    if (!type || std::exchange(type->m_measuring, true))
        return std::nullopt;
    const float duration = type->getDuration();
    type->m_measuring = false;
    return duration;
}

bool FXManager::isDefinedType(std::string_view name) {
    // Untraced, and the outcome is kept, so a later findType() for the same name does not trace it
    // either.
    const Type* type = findType(name, false);
    return type && !type->m_standsIn;
}

bool FXManager::hasType(std::string_view name) const {
    const auto found = m_types.find(name);
    return found != m_types.end() && found->second;
}

void FXManager::destroyType(std::string_view name) {
    const Type* type = findType(name);
    if (!type)
        return;
    // Walks the slots and not m_live, which destroyEffect() reorders. Slots stay where they are,
    // and those freed on the way have a null type and no longer match.
    for (const Record& record : m_slots) {
        if (record.type == type)
            destroyEffect(record.handle);
    }
    // Comes after the effects, since their records point to the type and count themselves off in
    // it. The next findType() for this name reads the definition again.
    m_types.erase(m_types.find(name));
    m_stats.types.set(m_types.size());
}

bool FXManager::saveType(const Type& type) const {
    const std::optional<std::string> path = definitionPath(type.getName());
    return path && FXFile::write(*path, {type.getStyle(), type.listProperties()});
}

std::vector<std::string> FXManager::listTypeNames() const {
    std::vector<std::string> names = FilePath::Find(std::string(kDataPath) + "*.lua");
    for (std::string& name : names)
        name.resize(name.find('.'));
    return names;
}

void FXManager::releaseUnusedResources() {
    for (const auto& [name, type] : m_types) {
        // The exchange stands last so that a type still in use keeps its mark. For a released one
        // the cleared mark makes prepare() run again on next use.
        if (type && type->m_liveCount == 0 && std::exchange(type->m_prepared, false))
            type->release();
    }
}

void FXManager::flush() {
    // Effects go before types, because destroyEffect() still writes to the type of each record.
    destroyAllEffects();
    m_types.clear();
    m_stats.types.set(0);
}

void FXManager::dumpCounts() const {
    LogFile log;
    if (!log.Create("fxcount", ".csv"))
        return;
    for (const auto& [name, type] : m_types) {
        if (!type)
            continue;
        std::string_view style = FXFile::styleName(type->getStyle());
        if (style.starts_with(kStylePrefix))
            style.remove_prefix(kStylePrefix.size());
        // A string_view need not end in a null character, hence the copy for printf. A line reads
        // like "ring, RING, 3".
        log.printf("%s, %s, %d\n", name.c_str(), std::string(style).c_str(), type->m_liveCount);
    }
}
