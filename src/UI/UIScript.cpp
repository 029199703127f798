/*
 * Keeps one script state and a cache from handler text to compiled chunk, so that runUIScript
 * compiles a text at its first run and later only calls the stored reference. A reference means
 * something only in the state that compiled it, so setScriptState empties the cache whenever the
 * state changes. formatDataText stands apart and uses none of this shared data.
 */
#include "UI/UIScript.h"

#include "Scriptory/Scriptory.h"

#include <map>

namespace UI {

namespace {

struct ScriptRunner {
    Scriptory* state = nullptr;
    /// Each text compiled once; a text that does not compile keeps NoRef, so its error is reported once.
    std::map<std::string, int, std::less<>> chunks;
    HelpTextFormatter formatter = nullptr;
};

ScriptRunner& runner() {
    static ScriptRunner s_runner;
    return s_runner;
}

}  // namespace

void setScriptState(Scriptory* state) {
    ScriptRunner& self = runner();
    if (self.state == state)
        return;
    // The references are released in the old state, so that state must still be alive when it is
    // replaced or set to null.
    if (self.state)
        for (const auto& [text, reference] : self.chunks)
            if (reference != Scriptory::kNoRef)
                self.state->RemoveRef(reference);
    self.chunks.clear();
    self.state = state;
}

Scriptory* scriptState() {
    return runner().state;
}

void runUIScript(std::string_view text) {
    ScriptRunner& self = runner();
    if (text.empty() || !self.state)
        return;
    auto found = self.chunks.find(text);
    if (found == self.chunks.end())
        found = self.chunks.emplace(std::string(text), self.state->CompileRef(text)).first;
    if (found->second != Scriptory::kNoRef)
        self.state->CallRef(found->second);
}

void setHelpTextFormatter(HelpTextFormatter formatter) {
    runner().formatter = formatter;
}

HelpTextFormatter helpTextFormatter() {
    return runner().formatter;
}

std::u16string formatDataText(std::u16string_view format, std::u16string_view argument) {
    std::u16string result;
    result.reserve(format.size() + argument.size());
    bool substituted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            if (format[i + 1] == u'%') {
                result += u'%';
                ++i;
                continue;
            }
            // "%s: 100%%" with "F1" gives "F1: 100%". A second "%s", a "%d" or a "%" at the very
            // end stays as written, and the argument itself is not scanned for directives.
            if (format[i + 1] == u's' && !substituted) {
                result += argument;
                substituted = true;
                ++i;
                continue;
            }
        }
        result += format[i];
    }
    return result;
}

}  // namespace UI
