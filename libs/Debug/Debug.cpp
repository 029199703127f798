/*
 * Turns printf-style reports into text and passes each one on to whoever listens. The formatting
 * functions strip one line end and call report(), which under one lock gives the bare text to the
 * live captures, writes warnings and fatal errors to standard error if there is no capture, and
 * hands the finished line to the output handlers. Once report() returns, a fatal error may stop in
 * an attached debugger, and then throws. The lock, handlers and captures sit in one Listeners
 * object that all threads share, while the switches are separate atomics.
 */
#include "Debug/Debug.h"

#include "Debug/ReportCapture.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace {

/// How a kind of report is passed on.
struct Level {
    const char* prefix;
    bool toStandardError;
    // Points at the list in ReportCapture that takes this kind, so report() needs no branch on the
    // kind.
    std::vector<std::string> ReportCapture::*captured;
};

constexpr Level kTrace{"", false, &ReportCapture::traces};
constexpr Level kWarning{kWarningPrefix, true, &ReportCapture::warnings};
constexpr Level kFatal{kFatalPrefix, true, &ReportCapture::fatals};

struct Listeners {
    // Recursive because report() holds it while handlers run, and a handler may itself report, or
    // add and remove handlers, on the same thread.
    std::recursive_mutex mutex;
    std::vector<DebugOutputHandler> handlers;
    std::vector<ReportCapture*> captures;
    bool inHandler = false;
};

Listeners& listeners() {
    static Listeners* instance = new Listeners;  // never destroyed: destructors of statics may still report
    return *instance;
}

std::atomic<bool> s_warningsAreTraces = false;
// Only stored here and handed back by dbErrorsAreSilent(); report() does not look at it.
std::atomic<bool> s_silentErrors = false;
std::atomic<bool> s_stopInDebugger = true;

void callHandlers(Listeners& all, const std::string& line) {
    // A handler that reports its own trouble must not be handed that report.
    if (all.inHandler)
        return;
    // Lowers the flag even when a handler throws. If it stayed raised, no handler would be called
    // again.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{all.inHandler = true};
    // Runs over a copy, since a handler may change the list. One that is removed midway still gets
    // this line.
    for (DebugOutputHandler handler : std::vector(all.handlers))
        handler(line.c_str());
}

// Takes off a single line end: "a\n\n" becomes "a\n".
std::string withoutLineEnd(std::string text) {
    if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

void report(const Level& level, const std::string& text, const std::string& origin = {}) {
    Listeners& all = listeners();
    const std::scoped_lock lock(all.mutex);
    for (ReportCapture* capture : all.captures)
        (capture->*level.captured).push_back(text);

    const std::string line = level.prefix + text + origin + '\n';
    if (level.toStandardError && all.captures.empty())
        std::fputs(line.c_str(), stderr);
    callHandlers(all, line);
}

bool debuggerIsAttached() {
    // The number after "TracerPid:" is 0 when nothing traces the process. Where the file cannot be
    // opened, the loop never runs and the answer is false.
    std::ifstream status("/proc/self/status");
    int tracer = 0;
    for (std::string word; status >> word;) {
        if (word == "TracerPid:")
            return status >> tracer && tracer != 0;
    }
    return false;
}

void stopInDebugger() {
    // A debugger sees even an ignored signal, while a mere system-call tracer would pass a fatal one on.
    const auto previous = std::signal(SIGTRAP, SIG_IGN);
    std::raise(SIGTRAP);
    std::signal(SIGTRAP, previous);
}

}  // namespace

// Keeps the file pointer without copying the name, so it must outlive the exception, as the
// literal from __FILE__ does.
FatalError::FatalError(const std::string& text, const char* file, int line)
    : std::runtime_error(text), m_file(file), m_line(line) {}

FatalError::~FatalError() = default;

void dbTracefAux(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = withoutLineEnd(strFormatV(format, arguments));
    va_end(arguments);
    report(kTrace, text);
}

void dbWarningfAux(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = withoutLineEnd(strFormatV(format, arguments));
    va_end(arguments);
    // A demoted warning loses its prefix, stays off standard error and lands in the captures'
    // traces.
    report(s_warningsAreTraces ? kTrace : kWarning, text);
}

void dbFatalfAux(const char* file, int line, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = withoutLineEnd(strFormatV(format, arguments));
    va_end(arguments);
    report(kFatal, text, strFormat(" (%s:%d)", file, line));
    if (s_stopInDebugger && debuggerIsAttached())
        stopInDebugger();
    throw FatalError(text, file, line);
}

void dbOutputHandlerAdd(DebugOutputHandler handler) {
    Listeners& all = listeners();
    const std::scoped_lock lock(all.mutex);
    if (std::ranges::find(all.handlers, handler) == all.handlers.end())
        all.handlers.push_back(handler);
}

void dbOutputHandlerRmv(DebugOutputHandler handler) {
    const std::scoped_lock lock(listeners().mutex);
    std::erase(listeners().handlers, handler);
}

void dbSetWarningToTracefAux(bool on) {
    s_warningsAreTraces = on;
}

void dbSilentErrors(bool on) {
    s_silentErrors = on;
}

bool dbErrorsAreSilent() {
    return s_silentErrors;
}

void dbgEnableInt3(bool on) {
    s_stopInDebugger = on;
}

std::string strFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = strFormatV(format, arguments);
    va_end(arguments);
    return text;
}

std::string strFormatV(const char* format, va_list arguments) {
    // Measuring uses up an argument list, so it works on a copy and leaves the caller's list for
    // the real pass.
    va_list forMeasuring;
    va_copy(forMeasuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, forMeasuring);
    va_end(forMeasuring);

    // A format that fails measures below zero and gives an empty string. For "abc" the length is 3
    // and the size passed below is 4, the last place being the string's own terminator.
    std::string text(std::max(length, 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

ReportCapture::ReportCapture() {
    const std::scoped_lock lock(listeners().mutex);
    listeners().captures.push_back(this);
}

ReportCapture::~ReportCapture() {
    const std::scoped_lock lock(listeners().mutex);
    std::erase(listeners().captures, this);
}

bool ReportCapture::contains(std::string_view text) const {
    const std::scoped_lock lock(listeners().mutex);
    // Empty text is found in any report, so it asks whether there is a report at all.
    const auto holdsText = [text](const std::string& report) { return report.find(text) != std::string::npos; };
    return std::ranges::any_of(traces, holdsText) || std::ranges::any_of(warnings, holdsText) ||
           std::ranges::any_of(fatals, holdsText);
}

void ReportCapture::clear() {
    const std::scoped_lock lock(listeners().mutex);
    traces.clear();
    warnings.clear();
    fatals.clear();
}
