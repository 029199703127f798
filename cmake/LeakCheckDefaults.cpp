// Compiled into every program of a sanitizer build: the defaults of the leak checker that runs at the program's end.
//
// The checker scans the thread-local storage that each thread holds for libraries loaded at run time; the software
// OpenGL driver's code generator has such a block on the main thread. Tracking those blocks, the sanitizer's run time
// guesses each one's size from how the C library allocated it, and takes a block of its own heap that happens to start
// 16 bytes into a page for one with a size header just before it. It then reads its allocator's chunk header as that
// size, scans from an address near zero and crashes in its own tracer ("Tracer caught signal 11") as the program
// ends: by chance of where the block lands, so any change to what is allocated before the first frame can bring it on
// or take it away. Without the tracking nothing goes unscanned: the C library allocates those blocks from the dynamic
// linker, whose allocations the checker scans as roots.
#include <sanitizer/lsan_interface.h>

extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}
