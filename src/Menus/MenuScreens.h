// What the in-game interface and the shell ask of the menu screens.
#pragma once

#include "Menus/BuildMenu.h"
#include "Menus/ChatScreen.h"
#include "Menus/LaunchMenu.h"
#include "Menus/MovieScreen.h"
#include "Menus/PauseScreen.h"
#include "Menus/SpeechRecall.h"
#include "Menus/SubtitleScreen.h"
#include "Menus/Taskbar.h"
#include "Menus/YesNoDialog.h"
