#pragma once

/// While set, by the option "quickLoad", models are loaded without their textures (the LMIP chunks).
inline bool gQuickLoad_SkipIffHandleLMIP = false;
