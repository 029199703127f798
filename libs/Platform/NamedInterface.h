#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>

/// Lets libraries find each other's services by name. It owns none of them.
///
/// "SysIn" (SystemInput), "SysDialog" (SystemDialog) and "SharedLibrary" (SharedLibraryInterface) are always there.
class NamedInterface {
public:
    static NamedInterface* i();

    /// Replaces an earlier service of that name.
    template <class T>
    void add(std::string_view name, T* service) {
        m_services.insert_or_assign(std::string(name), service);
    }

    bool remove(std::string_view name);

    /// Null when the name is unknown or was added as another type.
    template <class T>
    T* find(std::string_view name) const {
        const auto found = m_services.find(name);
        T* const* service = found == m_services.end() ? nullptr : std::any_cast<T*>(&found->second);
        return service ? *service : nullptr;
    }

    void reset();

private:
    NamedInterface() { reset(); }

    std::map<std::string, std::any, std::less<>> m_services;
};
