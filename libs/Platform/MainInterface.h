#pragma once

#include <functional>
#include <memory>

/// The message pump: takes the operating system's events once per frame.
class MainInterface {
public:
    using Handler = std::function<void()>;

    static MainInterface* i();

    /// Queues input for InputInterface::update() and calls the activation handlers. False once the application is
    /// closing.
    bool pumpMessages();
    void requestQuit(int exitCode = 0);
    /// From then on an interrupt (Ctrl-C) or a request to terminate closes the application at the next pump, as
    /// closing its window does; a second one, before that, ends the process at once.
    static void catchInterrupts();
    int getExitCode() const { return m_exitCode; }

    void setActivationHandler(Handler handler) { m_onActivate = std::move(handler); }
    void setDeactivationHandler(Handler handler) { m_onDeactivate = std::move(handler); }
    bool isActive() const { return m_active; }
    /// The window gained or lost the focus. The pump calls this, and so may a test.
    void setActive(bool active);

    /// Called at the start of every pump: how a test or a tool acts inside a running application.
    void setPumpHook(Handler hook);

    void reset() { *this = {}; }

private:
    Handler m_onActivate;
    Handler m_onDeactivate;
    std::shared_ptr<Handler> m_pumpHook;
    bool m_active = true;
    bool m_closing = false;
    int m_exitCode = 0;
};
