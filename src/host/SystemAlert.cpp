/*
 * Turns each alert request into a single-use answer function and passes both to the current
 * backend. Both show overloads meet in open, which wraps the listener with the checks for repeated
 * answers, button range and guard node. The backend decides when to call the answer, possibly
 * before show returns.
 */
#include "host/SystemAlert.h"

#include "host/Guard.h"
#include "host/Log.h"

namespace host {

void HeadlessAlertBackend::show(const AlertRequest& request, AlertAnswer answer) {
    std::string line = "alert: " + request.title + " | " + request.message + " [";
    for (size_t i = 0; i < request.buttons.size(); ++i)
        line += (i ? "|" : "") + request.buttons[i];
    log(line + "]");
    shown.push_back(request);
    // The answer runs inside this call, so the listener may finish before SystemAlert::show
    // returns.
    if (autoAnswer > 0)
        answer(autoAnswer);
    else
        m_open.push_back(std::move(answer));
}

bool HeadlessAlertBackend::press(int buttonIndex) {
    if (m_open.empty())
        return false;
    // Taken off the queue before the call, so a listener that opens or presses another alert works
    // on a queue without this one.
    AlertAnswer a = std::move(m_open.front());
    m_open.pop_front();
    a(buttonIndex);
    return true;
}

SystemAlert& SystemAlert::getInstance() {
    static SystemAlert s;
    return s;
}

SystemAlert::SystemAlert() {
    reset();
}

void SystemAlert::reset() {
    m_backend = std::make_unique<HeadlessAlertBackend>();
}

// Null keeps the current backend, so m_backend stays set from the constructor on.
void SystemAlert::setBackend(std::unique_ptr<AlertBackend> backend) {
    if (backend)
        m_backend = std::move(backend);
}

void SystemAlert::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                       Listener listener) {
    open({title, message, buttons}, false, NodeWeak(), std::move(listener));
}

void SystemAlert::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                       NodeWeak guard, Listener listener) {
    open({title, message, buttons}, true, std::move(guard), std::move(listener));
}

void SystemAlert::open(const AlertRequest& request, bool hasGuard, NodeWeak guard, Listener listener) {
    // A dialog with no labels still has its one button to close it.
    int count = request.buttons.empty() ? 1 : static_cast<int>(request.buttons.size());
    // Shared because std::function copies its captures: every copy of the answer sees the same
    // flag.
    auto answered = std::make_shared<bool>(false);
    AlertAnswer answer = [answered, count, hasGuard, guard = std::move(guard),
                          listener = std::move(listener)](int index) {
        if (*answered)
            return;
        *answered = true;
        // The flag is already set here, so a bad index uses up the alert: with two buttons, 3 is
        // logged and a later 1 does nothing.
        if (index < 1 || index > count) {
            log("alert: ignored answer with button " + std::to_string(index));
            return;
        }
        // An expired guard and an empty one both lock to null; hasGuard tells a vanished node from
        // an alert shown without one.
        if (hasGuard) {
            NodePtr g = guard.lock();
            if (!g || g->isReleased())
                return;
        }
        if (listener)
            guarded("alert button", [&] { listener(index); });
    };
    m_backend->show(request, std::move(answer));
}

} // namespace host
