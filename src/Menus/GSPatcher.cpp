/*
 * Calls the callback with NoPatch before returning, whatever the other arguments say.
 */
#include "Menus/GSPatcher.h"

void GSPatcher::CheckForPatch(int, std::string_view, int, int, const Callback& callback) {
    if (callback)
        callback(Result::NoPatch);
}
