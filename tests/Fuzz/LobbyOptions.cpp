// What a lobby service says of a hosted game: each input is a list of parameters, names and values separated by zero
// bytes, unpacked into options as a listed game's are. With VKR_FUZZ_SEEDS set to a folder the program writes the
// parameters of a published game there as a seed, and stops.

#include "Net/Lobby/LobbyOptions.h"
#include "Tavernet/GSPeer.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("VKR_FUZZ_SEEDS")) {
        LobbyOptions options;
        options.setString("name", u"Tide Gate");
        options.setString("map", u"Kestrel Shoals");
        options.setInt("maxplayers", 6);
        options.setString("opt_resources", u"High");
        TavernetSessionDesc desc;
        Net::packOptions(options, desc);
        {
            // Closed before the exit, which would leave the file's buffer unwritten.
            std::ofstream out(std::string(seeds) + "/published", std::ios::binary);
            for (int i = 0; i < desc.GetParamCount(); ++i)
                out << desc.GetName(i) << '\0' << desc.GetValue(i) << '\0';
        }
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TavernetSessionDesc desc;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t nameEnd = std::min(bytes.find('\0', at), bytes.size());
        const std::size_t valueEnd = std::min(bytes.find('\0', std::min(nameEnd + 1, bytes.size())), bytes.size());
        const std::string name(bytes.substr(at, nameEnd - at));
        const std::string value(
            bytes.substr(std::min(nameEnd + 1, bytes.size()), valueEnd - std::min(nameEnd + 1, bytes.size())));
        desc.SetParam(name.c_str(), value.c_str());
        at = valueEnd + 1;
    }
    LobbyOptions options;
    Net::unpackOptions(desc, options);
    for (int i = 0; i < options.size(); ++i)
        if (options.keyAt(i)->empty() || options.keyAt(i)->size() > bytes.size() || options.valueAt(i)->size() > 1024)
            std::abort();  // every key exists, comes from the input and every value is bounded
    return 0;
}
