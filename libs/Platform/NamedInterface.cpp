/*
 * Keeps service pointers by name, starting with three system services and returning to just those
 * on reset().
 */
#include "Platform/NamedInterface.h"

#include "Platform/SharedLibraryInterface.h"
#include "Platform/SystemDialog.h"
#include "Platform/SystemInput.h"

NamedInterface* NamedInterface::i() {
    static NamedInterface instance;
    return &instance;
}

bool NamedInterface::remove(std::string_view name) {
    return m_services.erase(std::string(name)) > 0;
}

void NamedInterface::reset() {
    // Drops only the entries; the services themselves live on.
    m_services.clear();
    add(SystemInput::Name, SystemInput::i());
    add(SystemDialog::Name, SystemDialog::i());
    add(SharedLibraryInterface::Name, SharedLibraryInterface::i());
}
