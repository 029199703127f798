#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

enum class LibraryHandle : int { None = 0 };

/// Loads the libraries that lie beside the program by name. It is the named interface "SharedLibrary".
///
/// A library may export these two, with C linkage:
///
///     bool setupFunctionTable(void* table, int mode);  // after each load: fills the table; false refuses
///     void libraryShutdown();                          // before each unload
class SharedLibraryInterface {
public:
    static constexpr std::string_view Name = "SharedLibrary";

    static SharedLibraryInterface* i();

    /// "Lumenor" loads libLumenor.so. None, with a trace, on failure.
    LibraryHandle load(std::string_view name, void* table = nullptr, int mode = 0);
    bool unload(LibraryHandle library);
    void* findSymbol(LibraryHandle library, const char* symbol) const;

    /// Notes a library that the program is linked with, under the id that its getLibraryID() answers.
    void registerLibrary(std::string_view name, int libraryID);
    std::optional<int> findLibraryID(std::string_view name) const;

    void reset();

private:
    std::map<LibraryHandle, void*> m_loaded;
    std::map<std::string, int, std::less<>> m_registered;
    int m_lastHandle = 0;
};
