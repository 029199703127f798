/*
 * Keeps the registered source and asks it for the profile at each call.
 */
#include "Rules/ProfileProgress.h"

namespace {

ProfileProgress::Source s_source = nullptr;

}  // namespace

ProfileProgress* ProfileProgress::current() {
    return s_source ? s_source() : nullptr;
}

void ProfileProgress::setSource(Source source) {
    s_source = source;
}
