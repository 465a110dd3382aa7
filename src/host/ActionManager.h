// Runs the actions and per-frame updates of nodes; owned and driven by the Director.
// Keeps its own table of nodes, one entry per node in order of first use, in one contiguous
// list; the node knows its entry and tells the manager when it is destroyed. Entries of released
// or destroyed nodes are dropped at the next frame, or at once by the calls below.
#pragma once
#include "host/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace host {

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    ActionPtr addAction(const ActionPtr& action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(const ActionPtr& action, Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    ActionPtr getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void scheduleUpdate(Node* target, std::function<void(float)> update);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Frame number that actions run from now on are stamped with (they are not stepped in it).
    void setFrame(uint64_t frame) { m_frame = frame; }
    // One frame: every running node's actions, then every running node's update callback.
    void update(double dt);
    // Drops everything (Director reset).
    void clear();
    // Nodes with actions or an update, released ones not yet dropped included.
    size_t targetCount() const { return m_entries.size(); }

    // Node side: a node with an entry is being destroyed.
    void forgetNode(Node* node);
    // Node side: keeps a node that leaves the tree alive until the running frame ends, so that
    // a callback that removes it (or an ancestor) does not destroy it under its own actions.
    void keepThroughFrame(const NodePtr& node);

private:
    // One node's actions in order. The first lies in place, since most nodes run one: a frame
    // then reads it with the entry instead of from a list of its own elsewhere on the heap.
    class ActionSlots {
    public:
        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        ActionPtr& operator[](size_t i) { return i == 0 ? m_first : (*m_rest)[i - 1].action; }
        const ActionPtr& operator[](size_t i) const { return i == 0 ? m_first : (*m_rest)[i - 1].action; }
        // The frame the action in slot i was run in: it is not stepped in that frame.
        uint64_t runFrame(size_t i) const { return i == 0 ? m_firstFrame : (*m_rest)[i - 1].frame; }
        void push_back(ActionPtr a, uint64_t frame);
        void erase(size_t i);
        void eraseNulls();
        // Moves every slot out, in order, and leaves none.
        std::vector<ActionPtr> take();

    private:
        struct Slot {
            ActionPtr action;
            uint64_t frame;
        };
        ActionPtr m_first;
        uint64_t m_firstFrame = 0;
        std::unique_ptr<std::vector<Slot>> m_rest; // the slots after the first, when any
        uint32_t m_size = 0;
    };

    struct Update {
        std::shared_ptr<std::function<void(float)>> fn; // a call in progress holds its own reference
        uint64_t frame = 0;                             // scheduled in it: not called in that frame
    };

    // Small, since a frame streams through every entry: what few nodes have lies out of line.
    struct Entry {
        Node* node = nullptr; // nothing once the node is destroyed
        // Empty slots while a frame runs. The flag below lies in its tail padding: 56 bytes.
        [[no_unique_address]] ActionSlots actions;
        bool dead = false;
        std::unique_ptr<Update> update;
    };

    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    Entry* obtain(Node* target);
    void drop(Entry& e);
    void removeSlot(Entry& e, size_t index);
    // Removed actions stay alive until the running frame ends: one may be inside its own step.
    void retire(ActionPtr a);
    void stepActions(size_t index, double dt);
    [[gnu::always_inline]] inline void prefetchAhead(size_t index, size_t count) const;
    void compact();

    std::vector<Entry> m_entries;
    std::vector<ActionPtr> m_retired;
    std::vector<NodePtr> m_kept;
    size_t m_withUpdate = 0; // entries holding an update: the update pass is skipped without any
    // Places of the entries given an update, ascending; places whose update went stay until the
    // next compaction (the pass skips them), so the pass never walks the whole list.
    std::vector<size_t> m_updateList;
    std::vector<size_t> m_updateScratch;
    uint64_t m_frame = 0;
    bool m_running = false; // inside update(): slots are emptied, not erased
    bool m_ended = false;   // something ended: compact after the frame
};

} // namespace host
