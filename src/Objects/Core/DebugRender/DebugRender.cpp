/*
 * Forwards the static calls to the one registered proxy, which holds the displays and their
 * records. This layer keeps nothing but the pointer, so what is drawn while no proxy is registered
 * is lost, not queued for later.
 */
#include "Objects/Core/DebugRender/DebugRender.h"

namespace {

// Not owned. Null until Register, and again after Unregister; a second Register replaces the first
// proxy.
DebugRenderProxy* s_proxy = nullptr;

}  // namespace

void DebugRender::Register(DebugRenderProxy* proxy) {
    s_proxy = proxy;
}

void DebugRender::Unregister(DebugRenderProxy*) {
    s_proxy = nullptr;
}

void DebugRender::Draw(Record record, std::string_view display) {
    if (s_proxy)
        s_proxy->Draw(std::move(record), display);
}

// An empty run stops here, so it does not reach the proxy and cannot make a display by being
// queued.
void DebugRender::DrawLines2D(std::span<const Line2D> lines, std::string_view display) {
    if (s_proxy && !lines.empty())
        s_proxy->DrawLines2D(lines, display);
}

void DebugRender::DrawTris2D(std::span<const Tri2D> triangles, std::string_view display) {
    if (s_proxy && !triangles.empty())
        s_proxy->DrawTris2D(triangles, display);
}

void DebugRender::Clear(std::string_view display) {
    if (s_proxy)
        s_proxy->Clear(display);
}

void DebugRender::Display() {
    if (s_proxy)
        s_proxy->Display();
}

void DebugRender::SetDisplay(std::string_view display, bool shown) {
    if (s_proxy)
        s_proxy->SetDisplay(display, shown);
}

// Without a proxy the test stops at the null pointer, and the answer is false as for an unknown
// display.
bool DebugRender::GetDisplay(std::string_view display) {
    return s_proxy && s_proxy->GetDisplay(display);
}

void DebugRender::SetAutoClear(std::string_view display, bool on) {
    if (s_proxy)
        s_proxy->SetAutoClear(display, on);
}

bool DebugRender::GetAutoClear(std::string_view display) {
    return s_proxy && s_proxy->GetAutoClear(display);
}

std::vector<std::string> DebugRender::List() {
    return s_proxy ? s_proxy->List() : std::vector<std::string>();
}
