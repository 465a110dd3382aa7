// The system alert dialog: a title, a message and button labels; the pressed button comes back
// by its index from 1.
//
// A backend shows the dialog. The headless one (default) logs the alert and answers at once with
// a configurable button, or keeps it open until a test presses one. Answers reach the listener
// once, on the main thread, inside host::guarded, and not at all when a guard node was given and
// has gone by then.
#pragma once
#include "host/Node.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

struct AlertRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

// Called by a backend with the pressed button's index from 1.
using AlertAnswer = std::function<void(int buttonIndex)>;

class AlertBackend {
public:
    virtual ~AlertBackend() = default;
    virtual void show(const AlertRequest& request, AlertAnswer answer) = 0;
};

class HeadlessAlertBackend : public AlertBackend {
public:
    // Above 0: answer every alert at once with this button. 0: keep alerts open for press().
    int autoAnswer = 1;
    std::vector<AlertRequest> shown;

    void show(const AlertRequest& request, AlertAnswer answer) override;
    // Answers the oldest open alert; false when none is open.
    bool press(int buttonIndex);
    size_t openCount() const { return m_open.size(); }

private:
    std::deque<AlertAnswer> m_open;
};

class SystemAlert {
public:
    using Listener = std::function<void(int buttonIndex)>;

    static SystemAlert& getInstance();
    // A fresh headless backend that answers with button 1.
    void reset();
    void setBackend(std::unique_ptr<AlertBackend> backend);
    HeadlessAlertBackend* headless() { return dynamic_cast<HeadlessAlertBackend*>(m_backend.get()); }

    // The listener may be empty. An index outside the buttons is dropped with a log line.
    void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              Listener listener);
    void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              NodeWeak guard, Listener listener);

private:
    SystemAlert();
    void open(const AlertRequest& request, bool hasGuard, NodeWeak guard, Listener listener);
    std::unique_ptr<AlertBackend> m_backend;
};

} // namespace host
