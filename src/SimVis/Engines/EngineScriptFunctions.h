#pragma once

/// Gives the current script state setEngineTrail, setEngineBurn and setEngineGlow.
void registerEngineScriptFunctions();
