// Stylesheets, through the reader of the interface's shared looks: each input is the one stylesheet that the interface
// settings list, read whole at startup, then asked for styles it may or may not hold. A broken sheet may be refused
// with a fatal report; what must hold is that none crashes the reader or the widgets built from its tables.

#include "UI/StyleSheet.h"
#include "Debug/Debug.h"
#include "Fuzz/FuzzSupport.h"
#include "Scriptory/Scriptory.h"
#include "Support/TempFolder.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* kSettings = R"(StyleSheets = {Tidewater = {filename = "data:ui/newui/styles/input.lua"}})";

TempFolder& files() {
    static TempFolder folder{"data"};
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    files().write("data/ui/newui/uisettings.lua", kSettings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    files().write("data/ui/newui/styles/input.lua", std::vector<std::uint8_t>(data, data + size));
    try {
        StyleSheet::startup();
        StyleSheet& sheet = *StyleSheet::instance();
        // Styles missing from the sheet are looked for in the asking state: a layout's, here one that has the input.
        Scriptory layout("Layout", Scriptory::kDataBudget);
        layout.LoadFile("data:ui/newui/styles/input.lua");
        for (const char* name : {"Panel", "BodyText", "ActionButton", "TrimScrollBar", "WellList", "LedgerTable",
                                 "Brass", "Tidewater", ""}) {
            static_cast<void>(sheet.getElementStyle(layout, name));
            static_cast<void>(sheet.getTextStyle(layout, name));
            static_cast<void>(sheet.getButtonStyle(layout, name));
            static_cast<void>(sheet.getScrollBarStyle(layout, name));
            static_cast<void>(sheet.getListBoxStyle(layout, name));
            static_cast<void>(sheet.getTableStyle(layout, name));
            static_cast<void>(sheet.getAttribute(name));
        }
    } catch (const FatalError&) {
    }
    StyleSheet::shutdown();
    return 0;
}
