#include "Sound/PatchHandle.h"

void PatchHandle::load(std::string_view name) {
    release();  // PENDING(Sound): look the patch up, loading it on first use
}
