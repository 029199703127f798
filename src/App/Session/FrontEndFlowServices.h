// The application's answers to what the menus ask (Menus/FrontEndServices.h), installed once the front end first
// starts.
#pragma once

void FELogic_InstallServices();
