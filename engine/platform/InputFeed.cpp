/*
 * Passes input events to the Director's dispatchers and, while a recording is open, writes each
 * one to it first. The owner calls setFrame() before delivering, because that frame is stamped on
 * the events and also closes a recording when no count is given. releaseAll() goes through
 * deliver() as well, so the releases it makes up appear in a recording like real ones.
 */
#include "engine/platform/InputFeed.h"

#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

InputFeed::~InputFeed() {
    stopRecording(m_frame);
}

void InputFeed::deliver(InputScript::Event e) {
    // The caller's frame is overwritten, so a recorded line carries the frame in which the event
    // was really delivered.
    e.frame = m_frame;
    if (m_record) {
        // Flushed per line: a recording of a session that crashed still holds what led to it.
        std::fprintf(m_record, "%s\n", InputScript::format(e).c_str());
        std::fflush(m_record);
    }
    Director* d = Director::getInstance();
    TouchDispatcher* touches = d->getTouchDispatcher();
    KeyDispatcher* keys = d->getKeyDispatcher();
    using K = InputScript::Kind;
    switch (e.kind) {
    // All touch events use id 0: the feed carries a single pointer.
    case K::TouchBegan: touches->touchBegan(0, e.location); break;
    case K::TouchMoved: touches->touchMoved(0, e.location); break;
    case K::TouchEnded: touches->touchEnded(0, e.location); break;
    case K::TouchCancelled: touches->touchCancelled(0, e.location); break;
    case K::Back: touches->back(); break;
    case K::Hover: touches->hover(e.location); break;
    case K::Wheel: touches->wheel(e.location, e.value); break;
    case K::KeyDown: keys->dispatch(KeyEvent{KeyEvent::Kind::KeyDown, e.name, 0.f, e.shift}); break;
    case K::KeyUp: keys->dispatch(KeyEvent{KeyEvent::Kind::KeyUp, e.name, 0.f, false}); break;
    case K::PadDown: keys->dispatch(KeyEvent{KeyEvent::Kind::PadDown, e.name, 0.f, false}); break;
    case K::PadUp: keys->dispatch(KeyEvent{KeyEvent::Kind::PadUp, e.name, 0.f, false}); break;
    case K::PadAxis: keys->dispatch(KeyEvent{KeyEvent::Kind::PadAxis, e.name, e.value, false}); break;
    }
}

void InputFeed::releaseAll() {
    KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher();
    // Copies, because delivering a release can change the dispatcher's own lists while these loops
    // walk them.
    const std::set<std::string> held = keys->heldKeys(), buttons = keys->heldButtons();
    const std::map<std::string, float> axes = keys->axes();
    InputScript::Event e;
    for (const auto& k : held) {
        e.kind = InputScript::Kind::KeyUp;
        e.name = k;
        deliver(e);
    }
    for (const auto& b : buttons) {
        e.kind = InputScript::Kind::PadUp;
        e.name = b;
        deliver(e);
    }
    for (const auto& [axis, value] : axes) {
        // An axis already at rest needs no event and would only add lines to a recording.
        if (value == 0.f) continue;
        e.kind = InputScript::Kind::PadAxis;
        e.name = axis;
        e.value = 0.f;
        deliver(e);
    }
}

bool InputFeed::startRecording(const std::string& path, const std::string& header) {
    // An open recording is closed first, with its own end line, so its file handle is not lost.
    stopRecording();
    m_record = std::fopen(path.c_str(), "wb");
    if (!m_record) {
        ELOG_WARN("InputFeed: cannot write the recording %s; this session is not recorded", path.c_str());
        return false;
    }
    m_recordPath = path;
    std::fputs(header.c_str(), m_record);
    // Without this newline the first event would join the header's last comment line and be lost
    // on replay.
    if (!header.empty() && header.back() != '\n') std::fputc('\n', m_record);
    std::fflush(m_record);
    return true;
}

void InputFeed::stopRecording(int64_t framesRun) {
    // Makes repeated calls harmless: the destructor's call after an explicit stop writes no second
    // end line.
    if (!m_record) return;
    std::fprintf(m_record, "# end %lld\n", static_cast<long long>(framesRun));
    std::fclose(m_record);
    m_record = nullptr;
}

} // namespace engine
