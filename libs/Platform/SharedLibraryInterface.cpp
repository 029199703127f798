/*
 * Opens libraries with dlopen(), lets each set itself up, and keeps the system's pointers in a map
 * under handles of its own. Finding symbols and unloading both go through that map. The ids of
 * linked libraries are a separate list that loading does not touch.
 */
#include "Platform/SharedLibraryInterface.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Platform/SysUtilInterface.h"

#include <dlfcn.h>

namespace {

using SetupFunction = bool (*)(void* table, int mode);
using ShutdownFunction = void (*)();

void* openBesideProgram(std::string_view name) {
    const std::string folder = FilePath::SplitPath(SysUtilInterface::i()->getProgramPath()).folder;
    const std::string file = folder + "lib" + std::string(name) + ".so";
    // The code stays mapped, so that a function table that outlives its handle does not point into nothing.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_NODELETE);
    if (!library) {
        dbTracef("Could not load a library: %s", dlerror());
    }
    return library;
}

}  // namespace

SharedLibraryInterface* SharedLibraryInterface::i() {
    static SharedLibraryInterface instance;
    return &instance;
}

LibraryHandle SharedLibraryInterface::load(std::string_view name, void* table, int mode) {
    // The name becomes part of a path, so it must not lead out of the program's folder.
    if (!FilePath::IsPlainFileName(name)) {
        dbTracef("'%s' is not the name of a library", std::string(name).c_str());
        return LibraryHandle::None;
    }
    void* library = openBesideProgram(name);
    if (!library) {
        return LibraryHandle::None;
    }
    const auto setup = reinterpret_cast<SetupFunction>(dlsym(library, "setupFunctionTable"));
    // The setup function is optional. A library that refuses is closed before it has a handle, so
    // its libraryShutdown() is not called.
    if (setup && !setup(table, mode)) {
        dbTracef("The library '%s' refused to start", std::string(name).c_str());
        dlclose(library);
        return LibraryHandle::None;
    }
    // Counts from 1, so no handle equals None; reset() leaves the counter alone, so old handles
    // are not given out again.
    const auto handle = static_cast<LibraryHandle>(++m_lastHandle);
    m_loaded.emplace(handle, library);
    return handle;
}

bool SharedLibraryInterface::unload(LibraryHandle library) {
    // Must come before the entry is taken out, because findSymbol() looks the library up in the
    // map. An unknown handle finds nothing here and gives false below.
    if (const auto shutdown = reinterpret_cast<ShutdownFunction>(findSymbol(library, "libraryShutdown"))) {
        shutdown();
    }
    const auto loaded = m_loaded.extract(library);
    return loaded && dlclose(loaded.mapped()) == 0;
}

void* SharedLibraryInterface::findSymbol(LibraryHandle library, const char* symbol) const {
    const auto loaded = m_loaded.find(library);
    return loaded == m_loaded.end() ? nullptr : dlsym(loaded->second, symbol);
}

void SharedLibraryInterface::registerLibrary(std::string_view name, int libraryID) {
    m_registered.insert_or_assign(std::string(name), libraryID);
}

std::optional<int> SharedLibraryInterface::findLibraryID(std::string_view name) const {
    const auto found = m_registered.find(name);
    return found == m_registered.end() ? std::nullopt : std::optional(found->second);
}

void SharedLibraryInterface::reset() {
    // Newest first, so that a library goes before those loaded ahead of it.
    while (!m_loaded.empty()) {
        unload(m_loaded.rbegin()->first);
    }
    m_registered.clear();
}
