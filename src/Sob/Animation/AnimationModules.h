// What all animation states share: the rules of "data:Scripts\MeshAnimation.lua", and the script state in which the
// types' ".madState" files run.
#pragma once

#include "Sob/MadStateID.h"

#include <memory>
#include <span>

class Scriptory;

bool madStateStartup();
bool madStateShutdown();

/// The states that setting this one switches off, and on.
std::span<const MadStateID> madStatesExcludedBy(MadStateID state);
std::span<const MadStateID> madStatesIncludedBy(MadStateID state);

std::shared_ptr<Scriptory> madStateScript();
/// Calls a function of that script state, by its reference. The clips that it starts belong to `state`.
bool callMadStateCallback(int function, MadStateID state, std::uint32_t sobID);
