/*
 * Makes and counts interface objects in memory from their instance's allocator. Each object keeps
 * a pointer to its instance; queries go to that instance's table, and count changes on an object
 * are mirrored there, so an object holds references on its instance for as long as it exists.
 */
#include "cabplugin/host/XtraObjects.h"

#include <dlfcn.h>

#include <atomic>
#include <new>

namespace {
std::atomic<uint32_t> g_liveObjects{0};

// The process's new-handler: the library carries its own C++ runtime,
// hidden, so the host's runtime is asked when the process has one.
std::new_handler ProcessNewHandler() {
    using Getter = std::new_handler (*)();
    static const Getter getter = [] {
        void* shared = dlsym(RTLD_DEFAULT, "_ZSt15get_new_handlerv");
        return shared ? reinterpret_cast<Getter>(shared) : &std::get_new_handler;
    }();
    return getter();
}
}  // namespace

// A handler that returns leads to another try: the loop ends with memory, with no handler
// installed, or by a handler that does not return.
void* Xtra_HostAlloc(uint32_t size, IXtraAllocator* allocator) {
    for (;;) {
        if (void* p = allocator->Alloc(size)) return p;
        std::new_handler handler = ProcessNewHandler();
        if (!handler) return nullptr;
        handler();
    }
}

XtraResult Xtra_CreateInterface(XtraInstanceHeader* instance, const void* ops, XtraInterface** out) {
    auto* object = static_cast<XtraInterface*>(Xtra_HostAlloc(sizeof(XtraInterface), instance->allocator));
    if (!object) {
        *out = nullptr;
        return kXtraNoMemory;
    }
    object->instance = instance;
    object->refs = 1;
    // Two references, because the release that reaches 0 drops two. Create, AddRef, Release,
    // Release moves the instance count by +2, +1, -1, -2.
    instance->ops->addRef(instance);
    instance->ops->addRef(instance);
    g_liveObjects++;
    object->ops = ops;
    *out = object;
    return kXtraOk;
}

XtraResult Xtra_QueryInterface(XtraInterface* self, const XtraGuid* id, void** out) {
    return self->instance->ops->query(self->instance, id, out);
}

uint32_t Xtra_AddRef(XtraInterface* self) {
    self->instance->ops->addRef(self->instance);
    return ++self->refs;
}

uint32_t Xtra_ReleaseInterface(XtraInterface* self) {
    // Read before Free, since the object's memory is gone when the instance is released below.
    XtraInstanceHeader* instance = self->instance;
    uint32_t refs = --self->refs;
    if (refs == 0) {
        self->ops = nullptr;
        instance->allocator->Free(self);
        g_liveObjects--;
        instance->ops->release(instance);
    }
    instance->ops->release(instance);
    return refs;
}

uint32_t Xtra_LiveObjects() { return g_liveObjects; }
