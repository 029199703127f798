// The application's answers to what the menus ask (Menus/FrontEndServices.h), installed once the front end first
// starts.
#pragma once

void FELogic_InstallServices();
/// What the profile keeps beyond its option tables (the subtitles' look) takes effect; the rest its options apply.
void FELogic_ApplyKeptOptions();
/// The window mode that the options keep in the current profile, for the window about to open.
void FELogic_ApplyKeptWindowMode();
