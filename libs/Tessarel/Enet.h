#pragma once

// The one door to ENet: nothing outside this library includes it.
#include <enet/enet.h>

namespace Tessarel {

/// Starts ENet for the process on first use; it is stopped at exit.
void enetStartOnce();

}  // namespace Tessarel
