// Reports: traces (notices), warnings (the game goes on) and fatal errors (it cannot).
//
// Every report takes a printf format that the compiler checks, so text from data goes in through "%s". A line end is
// added when the text has none. Reports may come from any thread.
#pragma once

#include <cstdarg>
#include <stdexcept>
#include <string>

#define VKR_PRINTF(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

#define dbTracef(...) dbTracefAux(__VA_ARGS__)
#define dbWarningf(...) dbWarningfAux(__VA_ARGS__)

/// Reports the text and throws it as a FatalError.
#define dbFatalf(...) dbFatalfAux(__FILE__, __LINE__, __VA_ARGS__)

/// For mistakes of the programmer only, never for faults in data: release builds do not evaluate the condition.
#ifdef NDEBUG
#define dbAssert(condition) static_cast<void>(sizeof(!(condition)))
#else
#define dbAssert(condition) ((condition) ? static_cast<void>(0) : dbFatalf("Assertion failed: %s", #condition))
#endif

/// What a fatal report throws. The entry point shows what() to the player and exits with 1.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& text, const char* file = "", int line = 0);
    ~FatalError() override;

    const char* file() const { return m_file; }
    int line() const { return m_line; }

private:
    const char* m_file;
    int m_line;
};

void dbTracefAux(const char* format, ...) VKR_PRINTF(1, 2);
void dbWarningfAux(const char* format, ...) VKR_PRINTF(1, 2);
[[noreturn]] void dbFatalfAux(const char* file, int line, const char* format, ...) VKR_PRINTF(3, 4);

/// Receives every report as one finished line. Warnings and fatal errors also go to the standard error stream.
using DebugOutputHandler = void (*)(const char* line);
void dbOutputHandlerAdd(DebugOutputHandler handler);
void dbOutputHandlerRmv(DebugOutputHandler handler);

// How the lines of warnings and fatal errors begin.
inline constexpr char kWarningPrefix[] = "WARNING: ";
inline constexpr char kFatalPrefix[] = "FATAL: ";

/// While on, warnings are demoted to traces.
void dbSetWarningToTracefAux(bool on);

/// While on, whoever catches a FatalError must not open a dialog for it.
void dbSilentErrors(bool on);
bool dbErrorsAreSilent();

/// While on (the default), a fatal report stops in the debugger, if one is attached.
void dbgEnableInt3(bool on);

/// printf into a string of whatever length it takes.
std::string strFormat(const char* format, ...) VKR_PRINTF(1, 2);
std::string strFormatV(const char* format, va_list arguments) VKR_PRINTF(1, 0);
