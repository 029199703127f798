// Every shader script read so far, under its file's name; a script is read on its first request.
#pragma once

#include "Objects/StateBlock/Shader/Shader.h"

#include <map>
#include <memory>
#include <string>

/// Names ignore case and accept both slashes. A file that cannot be read gives no shader, and is tried again at the
/// next request.
class ShaderCatalog {
public:
    static ShaderCatalog& i();
    static bool startup();
    static bool shutdown();

    /// Null when the file cannot be read.
    Shader* getShader(std::string_view name, bool flushable);
    /// Reads a cataloged shader's file again into the same shader; false, leaving it empty, when that fails, and
    /// false for a name never requested. Instances of it must be made again.
    bool reloadShader(std::string_view name);
    /// Deletes every shader, or only the flushable ones, and empties the catalog. Shaders kept live on for whoever
    /// holds them.
    void flushShaders(bool onlyFlushable);

    /// Lower case, with "/" for every "\": the form paths are given to the file library in.
    static std::string keyOf(std::string_view name);

private:
    std::map<std::string, Shader*> m_nameToShaderMap;  // owned, unless flushing kept them
    std::vector<std::unique_ptr<Shader>> m_kept;

    static inline std::unique_ptr<ShaderCatalog> s_instance;
};
