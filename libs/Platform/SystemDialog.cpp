/*
 * Reports a message to the player. The text is kept and written to standard error first, so it
 * survives even when errors are silenced or there is no display to show a box on.
 */
#include "Platform/SystemDialog.h"

#include "Debug/Debug.h"
#include "Platform/WindowInterface.h"

#include <SDL.h>
#include <cstdio>

namespace {

Uint32 flagsOf(SystemDialog::Icon icon) {
    switch (icon) {
    case SystemDialog::Icon::Exclamation: return SDL_MESSAGEBOX_WARNING;
    case SystemDialog::Icon::Error: return SDL_MESSAGEBOX_ERROR;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

SystemDialog* SystemDialog::i() {
    static SystemDialog instance;
    return &instance;
}

void SystemDialog::messageBox(std::string_view text, std::string_view caption, Icon icon) {
    // A string_view need not end in a zero, but "%s" and SDL both read up to one, so they get this
    // copy.
    m_lastMessage = text;
    std::fprintf(stderr, "%s\n", m_lastMessage.c_str());

    WindowInterface& window = *WindowInterface::i();
    // Errors are silenced so that no box hides behind a full screen or stops an unattended run.
    if (!dbErrorsAreSilent() && window.hasDisplay()) {
        SDL_ShowSimpleMessageBox(flagsOf(icon), std::string(caption).c_str(), m_lastMessage.c_str(),
                                 window.getNativeWindow());
    }
}
