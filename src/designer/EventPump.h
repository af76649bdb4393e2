// Lets the window events that are waiting run in the middle of a long step, as the Create command
// does between building the part and updating the host. The Qt shell processes its event queue;
// the command line and the tests have no events waiting.
#pragma once

namespace zelm {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

// No window, no events.
class NoEventPump : public EventPump {
public:
    void processPendingEvents() override {}
};

} // namespace zelm
