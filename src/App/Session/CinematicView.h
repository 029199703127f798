// The presentation that a cinematic takes over: the in-game interface, the sound, the subtitles, the camera and the
// effects.
#pragma once

#include <memory>

class NISView;

/// The view that the "NIS" game module gives the cinematics, and the frame's part: once a drawn frame it puts the
/// playing cinematic's view on the camera.
std::unique_ptr<NISView> makeCinematicView();
