#include "UI/StringTable.h"

// PENDING(UI): the instance, reading the string table file, and the traces
bool StringTable::startup() {
    return true;
}
bool StringTable::shutdown() {
    return true;
}
StringTable* StringTable::instance() {
    return nullptr;
}
bool StringTable::lookup(std::string_view key, std::u16string& out) const {
    return false;
}
bool StringTable::add(std::string_view key, std::u16string_view text) {
    return false;
}
void StringTable::load(std::string_view file, std::string_view section) {}
