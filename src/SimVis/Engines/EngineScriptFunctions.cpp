// The functions with which a definition script tunes its model's engines. They follow the loading of the model.
#include "SimVis/Engines/EngineScriptFunctions.h"

#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"
#include "Script/ObjectDefinitions/Vocabulary.h"
#include "Script/ScriptState.h"
#include "Script/ScriptVectors.h"
#include "Sim/GameRandomStreams.h"
#include "SimVis/Engines/EngineData.h"
#include "Sob/Static/SobWithMeshStatic.h"

#include <algorithm>

namespace {

/// Null while the type has no model.
EngineTrailStatic* takeEngines(Arguments& arguments) {
    // The type must be a SobWithMeshStatic, and its model must be loaded first, since the engine
    // data belongs to the model.
    const auto& type = arguments.definition<SobWithMeshStatic>("first arguement");
    return type.meshModel ? type.meshModel->engineData.get() : nullptr;
}

// Null for an empty name, or when the substitute texture cannot be found either.
CorePtr<Texture> findTrailTexture(const std::string& name) {
    if (name.empty())
        return nullptr;
    CorePtr<Texture> texture(TextureRegistry::i()->find(FilePath::MakePath("data", "effect/trails", name, "")));
    if (!texture) {
        dbTracef("Warning: Engine trail missing a texture '%s'.  It won't display properly.\n", name.c_str());
        texture.reset(TextureRegistry::i()->find("data:effect/trails/badtrail.tga"));
    }
    // setWrap() names no texture and works on the bound one, so binding comes first. Repeating
    // lets the pattern run on along a trail.
    if (texture && texture->bind())
        Texture::setWrap(TextureWrap::Repeat);
    return texture;
}

/// Every argument is checked before anything changes.
int setEngineTrail(lua_State*) {
    // Each call below takes the next script argument, so the order of the reads is the order in
    // the script.
    Arguments arguments(1, "setEngineTrail: Invalid type for ");
    EngineTrailStatic* engines = takeEngines(arguments);
    const int index = arguments.integer("second arguement - index");
    EngineTrailTweaks read;
    read.lingerTime = arguments.number("second arguement - lingerTime");
    const std::string textureName = arguments.text("second arguement - textureName");
    read.bulgeFrequency = arguments.number("second arguement - bulgeFrequency");
    read.uscrollFactor = arguments.number("second arguement - uscrollFactor");
    read.ufactor = arguments.number("second arguement - ufactor");
    read.diameterFactor = arguments.number("second arguement - diameterFactor");
    read.texture = findTrailTexture(textureName);

    // The index counts from 0: a model with two nozzles takes 0 and 1. A type without a model ends
    // here too, with the same warning.
    if (!engines || index < 0 || static_cast<std::size_t>(index) >= engines->nozzles.size()) {
        dbWarningf("EngineTrailStatic::getTweaks requesing index(%d) that doesn't exist.\n", index);
        return 0;
    }
    EngineTrailTweaks& tweaks = engines->nozzles[index];
    // Copied field by field because the nozzle also holds hasShape and the radii read from the
    // model; assigning the whole struct would reset them and the trail would vanish.
    for (auto field :
         {&EngineTrailTweaks::lingerTime, &EngineTrailTweaks::bulgeFrequency, &EngineTrailTweaks::uscrollFactor,
          &EngineTrailTweaks::ufactor, &EngineTrailTweaks::diameterFactor})
        tweaks.*field = read.*field;
    tweaks.texture = std::move(read.texture);
    return 0;
}

int setEngineGlow(lua_State*) {
    // The colour is fetched by position, after the type at 1 and seven numbers at 2 to 8. A new
    // argument before it means changing this constant.
    constexpr int kColourArgument = 9;
    Arguments arguments(1, "setEngineGlow: Invalid type for ");
    EngineTrailStatic* engines = takeEngines(arguments);

    EngineGlowStatic read;
    read.maxTranslation = arguments.number("second arguement - maxTranslation");
    read.flickerMin = arguments.number("third arguement - flickerMin");
    read.flickerMax = arguments.number("fourth arguement - flickerMax");
    read.flickerFrequency = arguments.number("fourth arguement - flickerFrequency");
    read.blurStartDistance = arguments.number("fifth arguement - blurStartDistance");
    read.blurFullOnDistance = arguments.number("sixth arguement - blurFullOnDistance");
    read.maxBlur = arguments.number("seventh arguement - maxBlur");
    if (!sctIsColour(kColourArgument))
        definitionError("setEngineGlow: Invalid type for eighth arguement - glowColour");
    read.glowColour = sctGetColour(kColourArgument);
    if (read.flickerMax < read.flickerMin)
        std::swap(read.flickerMin, read.flickerMax);
    // drawGlow() fades the blur in from the start distance down to the nearer full-on distance.
    // With 300 and 200, a flame at range 250 gets half of maxBlur. Equal distances never reach its
    // division, as no range lies between them.
    if (read.blurStartDistance < read.blurFullOnDistance)
        std::swap(read.blurStartDistance, read.blurFullOnDistance);

    // Without a model the arguments are still checked, but nothing is stored.
    if (engines) {
        read.levels = std::move(engines->glow.levels);  // the meshes come from the model, not the script
        engines->glow = std::move(read);
    }
    return 0;
}

int setEngineBurn(lua_State*) {
    constexpr int kArgumentCount = 9;
    Arguments arguments(1, "ebSetEngineBurn: Invalid type for ");
    EngineTrailStatic* engines = takeEngines(arguments);
    // Unlike the other two functions, a missing or non-numeric argument here ends the call
    // quietly, before a burn is touched. The reads below therefore need no names for an error
    // message.
    for (int index = 2; index <= kArgumentCount; ++index) {
        if (!engines || !sctIsNumber(index))
            return 0;
    }
    const int perCurve = arguments.integer();
    const float minSpeed = arguments.number();
    const float maxSpeed = arguments.number();
    const float size = arguments.number();
    const float headSizeFactor = arguments.number();
    const float flareMinAlpha = arguments.number();
    const float flarePosition = arguments.number();
    const float flareSize = arguments.number();

    for (EngineBurnData& burn : engines->burns) {
        burn.flareMinAlpha = flareMinAlpha;
        burn.flarePosition = flarePosition;
        burn.flareSize = flareSize;
        // A repeated call replaces the sparks instead of adding to them. With perCurve at 0 or
        // less none are made, yet the flare settings still apply.
        burn.particles.clear();
        for (std::size_t curve = 0; perCurve > 0 && curve < burn.curves.size(); ++curve) {
            // One speed is drawn for each curve, for its leading spark alone.
            const float speed = gameRandom().m_randyTrails.getFloat(minSpeed, maxSpeed);
            // The first spark travels and the others, with speed 0, stand still along the curve.
            // With perCurve at 4 they stand at 0.25, 0.5 and 0.75. drawSparks() skips sparks of
            // size 0, so a headSizeFactor of 0 hides the leader. The rest are drawn in this order
            // until the batch is full at 19: three curves of eight visible sparks lose the last
            // five.
            burn.particles.push_back({curve, 0.0f, speed, headSizeFactor * size});
            for (int i = 1; i < perCurve; ++i)
                burn.particles.push_back({curve, float(i) / float(perCurve), 0.0f, size});
        }
    }
    return 0;
}

}  // namespace

// The strings are the names that definition scripts call, so changing one breaks the scripts that
// use it.
void registerEngineScriptFunctions() {
    sctRegisterFunction("setEngineTrail", setEngineTrail);
    sctRegisterFunction("setEngineBurn", setEngineBurn);
    sctRegisterFunction("setEngineGlow", setEngineGlow);
}
