/*
 * Builds three Lua libraries, for lights, for fog and for shadows, out of small functions and
 * lambdas that pass the script's values to an engine singleton. Nothing is kept here: a call ends
 * in LightManager, GameRender, BgLightAnim, FogManager or ShadowManager, and later calls find
 * lights again by name. A light therefore has to be created before its colour can be set. Colours
 * for lights pass through lightColour, those for fog and shadows through atMostWhite.
 */
#include "ScriptView/Libraries/LuaSceneLibs.h"

#include "Objects/Core/Light/LightManager.h"
#include "Objects/Core/Light/ShadowManager.h"
#include "ScriptAPI/ScriptTrace.h"
#include "Scriptory/LuaLibrary.h"
#include "SimVis/BgLightAnim.h"
#include "SimVis/FogManager.h"
#include "SimVis/GameRender.h"

#include <algorithm>

namespace {

// Halves red, green and blue but leaves alpha at 1: (1, 0.8, 0.4) becomes (0.5, 0.4, 0.2, 1). Both
// the create and the set functions come through here, so a colour means the same strength in
// either.
vector4 lightColour(const vector3& colour) {
    return {colour * 0.5f, 1.0f};
}

// Caps the parts from above only, alpha included; the lower bound is the lowest float, so negative
// parts pass through: (1.5, 0.2, -0.3, 1) becomes (1, 0.2, -0.3, 1).
vector4 atMostWhite(float red, float green, float blue, float alpha) {
    vector4 colour(red, green, blue, alpha);
    colour.clampComponents(-kFloatMax, 1.0f);
    return colour;
}

// The result may be null, and both setters test it before writing.
Light* findLight(const std::string& name) {
    LightHandle handle;
    LightManager::i()->findNamedLight(name, handle);
    return handle.getLightPtrForModification();
}

void createAmbientLight(const std::string& name, const vector3& colour) {
    LightManager::i()->addLight({.m_name = name, .m_kind = Light::Kind::Ambient, .m_ambient = lightColour(colour)});
}

// The direction is stored in m_position at unit length, so only where it points matters and not
// how long the script's vector is. Highlights start in the same colour as the light itself.
void createDirLight(const std::string& name, const vector3& direction, const vector3& colour) {
    LightManager::i()->addLight({.m_name = name,
                                 .m_kind = Light::Kind::Directional,
                                 .m_position = direction.normalized(),
                                 .m_diffuse = lightColour(colour),
                                 .m_specular = lightColour(colour)});
}

void setLightColour(const std::string& name, const vector3& colour) {
    // An ambient light has its colour in m_ambient, any other kind in m_diffuse. The specular
    // colour set by createDirLight stays as it was, so a full recolouring also takes
    // setLightSpecular.
    if (Light* light = findLight(name))
        (light->m_kind == Light::Kind::Ambient ? light->m_ambient : light->m_diffuse) = lightColour(colour);
}

void setLightSpecular(const std::string& name, const vector3& colour) {
    if (Light* light = findLight(name); light && light->m_kind != Light::Kind::Ambient)
        light->m_specular = lightColour(colour);
}

FogSettings& fog() {
    return FogManager::instance().settings();
}

void fogSetType(const std::string& name) {
    using enum FogType;
    // The comparison is exact, so "Linear" with a capital ends in None just as an unknown word
    // does, without a trace.
    fog().type = name == "linear" ? Linear : name == "exp" ? Exp : name == "exp2" ? Exp2 : None;
}

void fogAddInterpolator(const std::string& name, float seconds, float goal) {
    constexpr std::string_view kNames[] = {"fogStart", "fogEnd", "fogDensity", "fogR", "fogG", "fogB"};  // as Parameter
    // The position in kNames is cast straight to FogManager::Parameter, so both orders must agree:
    // "fogDensity" is found at index 2 and becomes Parameter(2). A new name belongs at the place
    // its enumerator has.
    const auto* found = std::ranges::find(kNames, name);
    if (found == std::end(kNames))
        ScriptTrace("fogAddInterpolator: unknown value (%s)", name.c_str());
    else
        FogManager::instance().addInterpolator(FogManager::Parameter(found - kNames), seconds, goal);
}

}  // namespace

LuaLibrary makeLuaLightLib() {
    LuaLibrary lib("lualight");
    lib.bind("createAmbientLight", &createAmbientLight)
        .does("Adds an ambient light of that name and colour, at half the colour's strength.");
    lib.bind("createDirLight", &createDirLight)
        .does("Adds a light of that name shining along the direction, in that colour at half its strength.");
    lib.bind("setLightColour", &setLightColour).does("Sets the colour of the light of that name.");
    lib.bind("setLightSpecular", &setLightSpecular)
        .does("Sets the colour of the highlights of the light of that name; an ambient light has none.");
    lib.bind("setGlareIntensity",
             [](float value) { GameRender::settings().glareIntensity = clampRef(value, 0.0f, 1.0f); })
        .does("Sets how strongly bright light glares, from 0 to 1.");
    // Modes out of range are pulled to the nearest one: -1 becomes 0 and 7 becomes 2.
    lib.bind("setUseLighting", [](int mode) { GameRender::settings().lightingMode = std::clamp(mode, 0, 2); })
        .does("Sets how ships are lit: 0, 1 or 2.");
    lib.bind("playBgLightAnim",
             [](const std::string& effect) {
                 // Without an animation instance the call does nothing.
                 if (BgLightAnim* animation = BgLightAnim::instance())
                     animation->play(effect);
             })
        .does("Plays the background light animation of that name.");
    return lib;
}

LuaLibrary makeLuaFogLib() {
    LuaLibrary lib("luafog");
    lib.bind("fogSetActive", [](bool on) { FogManager::instance().setEnabled(on); })
        .does("Turns the distance fog on or off.");
    lib.bind("fogSetType", &fogSetType)
        .does("Sets how the fog thickens with distance: \"linear\", \"exp\" or \"exp2\"; anything else is no fog.");
    lib.bind("fogSetStart", [](float distance) { fog().start = distance; })
        .does("Sets the distance at which linear fog begins.");
    lib.bind("fogSetEnd", [](float distance) { fog().end = distance; })
        .does("Sets the distance at which linear fog is whole.");
    lib.bind("fogSetDensity", [](float density) { fog().density = density; })
        .does("Sets the density of exponential fog.");
    lib.bind("fogSetColour", [](float r, float g, float b, float a) { fog().colour = atMostWhite(r, g, b, a); })
        .does("Sets the fog's colour, each part at most 1.");
    lib.bind("fogAddInterpolator", &fogAddInterpolator)
        .does("Moves one of the fog's values (fogStart, fogEnd, fogDensity, fogR, fogG, fogB) to the goal over that "
              "many seconds.");
    return lib;
}

LuaLibrary makeLuaShadowLib() {
    LuaLibrary lib("luashadow");
    lib.bind("setLevelShadowColour", [](float r, float g, float b,
                                        float a) { ShadowManager::i()->setLevelShadowColour(atMostWhite(r, g, b, a)); })
        .does("Sets the colour of the shadows in the level, each part at most 1.");
    return lib;
}
