/*
 * Keeps one set of services, created empty on first use, which setFrontEndServices replaces as a
 * whole.
 */
#include "Menus/FrontEndServices.h"

#include <utility>

namespace {

FrontEndServices& services() {
    static FrontEndServices s_services;
    return s_services;
}

}  // namespace

void setFrontEndServices(FrontEndServices installed) {
    services() = std::move(installed);
}

const FrontEndServices& frontEndServices() {
    return services();
}
