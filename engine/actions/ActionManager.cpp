#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/PoolAllocator.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
struct Slot {
    Action* action = nullptr; // retained; nullptr once removed (swept after the update)
    bool fresh = false;       // added during the current update: first step next time
};

struct Element {
    Node* target = nullptr; // retained while it has actions
    std::vector<Slot> slots;
    bool paused = false;
    bool dirty = false; // has empty or fresh slots to sweep
};
} // namespace

struct ActionManager::Impl {
    // Elements in the order their targets first got an action (a stable stepping order).
    std::vector<std::unique_ptr<Element>> elements;
    // The map's nodes come from the block pool: a node gets an element with its first action
    // and loses it with its last, many times a second in play.
    std::unordered_map<const Node*, Element*, std::hash<const Node*>, std::equal_to<const Node*>,
                       PoolAllocator<std::pair<const Node* const, Element*>>>
        byTarget;
    // Elements dropped by a sweep, kept (with their slot storage) for the next targets.
    static constexpr size_t kSpareElements = 64;
    std::vector<std::unique_ptr<Element>> spareElements;

    // Room made with the manager, so the first actions of a scene take nothing from the heap
    // for the bookkeeping either.
    static constexpr size_t kMadeAhead = 16;
    static constexpr size_t kSlotRoom = 4;

    Impl() {
        elements.reserve(kSpareElements);
        graveyard.reserve(kSpareElements);
        spareElements.reserve(kSpareElements);
        for (size_t i = 0; i < kMadeAhead; ++i) {
            spareElements.push_back(std::make_unique<Element>());
            spareElements.back()->slots.reserve(kSlotRoom);
        }
    }

    std::unique_ptr<Element> newElement() {
        if (spareElements.empty()) return std::make_unique<Element>();
        std::unique_ptr<Element> e = std::move(spareElements.back());
        spareElements.pop_back();
        return e;
    }
    std::vector<Action*> graveyard; // removed during an update, released after it
    int depth = 0;
    bool dirty = false;

    // `target` is a live node (its holder count is read first).
    Element* find(const Node* target) const {
        if (!target || target->m_actionHolders == 0) return nullptr;
        return findByAddress(target);
    }
    // `target` may be gone (an action's original target): only its address is used.
    Element* findByAddress(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Empties the slot before giving up its reference. A second call on the same slot returns
    // early, so each retain in addAction is matched by one release.
    void detach(Element& e, size_t i) {
        Action* a = e.slots[i].action;
        if (!a) return;
        e.slots[i].action = nullptr;
        e.dirty = dirty = true;
        if (depth > 0)
            graveyard.push_back(a);
        else
            a->release();
    }

    // Drops empty slots and elements. Targets are autoreleased rather than released: the last
    // reference may be ours, and the node may be inside one of its own methods right now.
    void sweep() {
        if (depth > 0) return;
        if (dirty) {
            dirty = false;
            for (auto& e : elements) {
                if (!e->dirty) continue;
                e->dirty = false;
                std::erase_if(e->slots, [](const Slot& s) { return s.action == nullptr; });
                for (Slot& s : e->slots)
                    s.fresh = false;
            }
            size_t kept = 0;
            for (size_t i = 0; i < elements.size(); ++i) {
                std::unique_ptr<Element>& e = elements[i];
                if (!e->slots.empty()) {
                    if (kept != i) elements[kept] = std::move(e);
                    ++kept;
                    continue;
                }
                byTarget.erase(e->target);
                --e->target->m_actionHolders;
                e->target->autorelease();
                if (spareElements.size() < kSpareElements) {
                    // Empty already; taken again as a new one (its slot storage kept).
                    e->target = nullptr;
                    e->paused = e->dirty = false;
                    spareElements.push_back(std::move(e));
                }
            }
            elements.resize(kept);
        }
        if (!graveyard.empty()) {
            // Releasing may run destructors that remove more actions: work on a swapped batch.
            std::vector<Action*> batch;
            batch.swap(graveyard);
            for (Action* a : batch)
                a->release();
            if (graveyard.empty()) {
                batch.clear();
                graveyard.swap(batch); // keep the capacity for the next frame
            }
        }
    }
};

ActionManager::ActionManager() : m_impl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    for (auto& e : m_impl->elements) {
        --e->target->m_actionHolders;
        e->target->release();
    }
    for (Action* a : m_impl->graveyard)
        a->release();
    delete m_impl;
}

void ActionManager::update(float dt) {
    Impl& m = *m_impl;
    ++m.depth;
    // Elements added by callbacks land past this count and wait for the next update. None are
    // erased meanwhile, since sweep() does nothing at this depth.
    const size_t elementCount = m.elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = m.elements[i].get();
        if (e->paused) continue;
        // By index: a step may add actions to this element and move its slots.
        const size_t slotCount = e->slots.size();
        for (size_t j = 0; j < slotCount; ++j) {
            Action* a = e->slots[j].action;
            if (!a || e->slots[j].fresh) continue;
            a->step(dt);
            // The step may have removed its own action. The graveyard still holds it then, but it
            // must not be stopped or detached again.
            if (e->slots[j].action == a && a->isDone()) {
                a->stop();
                if (e->slots[j].action == a) m.detach(*e, j);
            }
            // A callback may pause its own target; the remaining actions then wait for
            // resumeTarget().
            if (e->paused) break;
        }
    }
    --m.depth;
    m.sweep();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ELOG_WARN("ActionManager::addAction: null action or target ignored");
        return;
    }
    Impl& m = *m_impl;
    Element* e = m.find(target);
    if (!e) {
        std::unique_ptr<Element> owned = m.newElement();
        e = owned.get();
        e->target = target;
        e->paused = paused;
        target->retain();
        ++target->m_actionHolders;
        m.elements.push_back(std::move(owned));
        m.byTarget[target] = e;
    }
    for (const Slot& s : e->slots) {
        if (s.action == action) {
            ELOG_WARN("ActionManager::addAction: the action is already running on this node; ignored");
            return;
        }
    }
    action->retain();
    Slot slot;
    slot.action = action;
    slot.fresh = m.depth > 0;
    if (slot.fresh) e->dirty = m.dirty = true;
    e->slots.push_back(slot);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl& m = *m_impl;
    Element* e = m.findByAddress(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action == action) {
            m.detach(*e, i);
            break;
        }
    }
    m.sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl& m = *m_impl;
    Element* e = m.find(target);
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action && e->slots[i].action->getTag() == tag) {
            m.detach(*e, i);
            break;
        }
    }
    m.sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl& m = *m_impl;
    Element* e = m.find(target);
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i)
        m.detach(*e, i);
    m.sweep();
}

void ActionManager::removeAllActions() {
    Impl& m = *m_impl;
    for (auto& e : m.elements)
        for (size_t i = 0; i < e->slots.size(); ++i)
            m.detach(*e, i);
    m.sweep();
}

// Paused and fresh actions are found too. The result is not retained for the caller.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = m_impl->find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = m_impl->find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->slots.begin(), e->slots.end(), [](const Slot& s) { return s.action != nullptr; }));
}

// Counts paused and fresh actions as well, but not slots emptied during the current update.
size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& e : m_impl->elements)
        for (const Slot& s : e->slots)
            n += s.action ? 1 : 0;
    return n;
}

// Has no effect on a target without actions, and is not remembered for ones added later.
void ActionManager::pauseTarget(Node* target) {
    if (Element* e = m_impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = m_impl->find(target)) e->paused = false;
}

} // namespace engine
