#include "Net/Orders/OrderLog.h"

#include "Debug/Debug.h"
#include "Net/FrameOrders.h"
#include "Orvask/ByteWriter.h"
#include "Orvask/LogFile.h"
#include "Sim/Universe.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

constexpr std::size_t kOrderHeaderSize = 2;

std::optional<LogFile> g_executedLog;
std::optional<LogFile> g_readLog;
bool g_traceReads = false;
std::function<void(int, const Order&)> g_executedWatcher;

LogFile& opened(std::optional<LogFile>& log, std::string_view name) {
    if (!log)
        log.emplace().Create(name, ".log");
    return *log;
}

int currentFrame() {
    return Universe::exists() ? Universe::instance().getFrameCount() : 0;
}

/// Appends the number as printf's "%d", or as "%02X" in `base` 16.
template <class Number>
void appendNumber(std::string& line, Number number, int base) {
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof(digits), number, base).ptr;
    if (base == 16 && end - digits < 2)
        line += '0';
    for (const char* digit = digits; digit != end; ++digit)
        line += *digit >= 'a' ? static_cast<char>(*digit - 'a' + 'A') : *digit;
}

/// Appends the order's line to `line`; the order's bytes are written in `writer`, which keeps its room for the next.
void describe(const Order& order, ByteWriter& writer, std::string& line) {
    // A frame of a large battle logs a hundred orders: formatting their heads by printf would cost more than the rest.
    line += "   Player ";
    appendNumber(line, order.getPlayer(), 10);
    line += ", Order ";
    appendNumber(line, static_cast<unsigned>(order.getType()), 16);
    line += ": (";
    // An order for a large fleet runs to thousands of bytes, so they are written by hand rather than formatted.
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    writer.clear();
    order.write(writer);
    const std::vector<std::uint8_t>& bytes = writer.bytes();
    line.reserve(line.size() + 3 * bytes.size() + 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == kOrderHeaderSize)
            line += '-';
        line += kDigits[bytes[i] >> 4];
        line += kDigits[bytes[i] & 0x0F];
    }
    line += ")\n";
}

}  // namespace

void OrderLog::frameExecuted(const FrameOrders& frame) {
    if (g_executedWatcher) {
        for (const auto& order : frame.getOrders())
            g_executedWatcher(currentFrame(), *order);
    }
    LogFile& log = opened(g_executedLog, "FrameOrders");
    if (!log.IsOpen() || frame.getOrders().empty())
        return;
    std::string text = strFormat("Frame number %d:\n", currentFrame());
    ByteWriter writer;
    for (const auto& order : frame.getOrders())
        describe(*order, writer, text);
    log.puts(text);
}

void OrderLog::setReadTrace(bool on) {
    g_traceReads = on;
}

void OrderLog::orderRead(const Order& order) {
    if (g_traceReads)
        opened(g_readLog, "RecordedGame")
            .printf("Framenr: %d, PlayerNr: %d, OrderType:%d\n", currentFrame(), order.getPlayer(),
                    static_cast<int>(order.getType()));
}

void OrderLog::setExecutedWatcher(std::function<void(int frame, const Order& order)> watcher) {
    g_executedWatcher = std::move(watcher);
}

void OrderLog::shutdown() {
    g_executedLog.reset();
    g_readLog.reset();
    g_traceReads = false;
}
