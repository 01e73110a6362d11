#pragma once
// The lists behind the world's per-component passes (FixedUpdate, Update, LateUpdate). Each holds
// the started components that may have that call, in order of addition, so that a pass visits
// what has work instead of every component in the world.
//
// A component joins the lists when it starts and each time it is enabled again after starting. It
// leaves lazily: the pass that finds it disabled, on an inactive or destroyed object, or gone drops
// it, and so does the pass after its first call landed in Component's empty default (it has no such
// call). A component that joins while its own pass runs is called in that pass when it comes later
// in the order than the one being called (as it would be, had it never left), else from the next
// pass on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace uv {

class World;

class ComponentPasses {
public:
    /// Lists a started, enabled component for every pass it may have a call for.
    void Join(Component& c);
    /// Calls the pass on every listed component that is still active and enabled, in order.
    void Run(const World& world, Pass pass);
    /// Entries listed for a pass, those waiting for its next run included (some may be stale).
    size_t Listed(Pass pass) const;

private:
    struct Entry {
        ComponentId id;
        uint64_t serial = 0;
    };
    struct List {
        std::vector<Entry> entries;  // in order of addition
        std::vector<Entry> waiting;  // joined since the last run, merged in at the next
    };
    void Join(Component& c, Pass pass);
    static void Merge(List& list);

    List lists_[kPassCount];
    int running_ = -1;   // the pass being run, or -1
    size_t cursor_ = 0;  // the entry being called in it
};

}  // namespace uv
