#include "cabplugin/host/XtraObjects.h"

#include <atomic>
#include <new>

namespace {
std::atomic<uint32_t> g_liveObjects{0};
}

void* Xtra_HostAlloc(uint32_t size, IXtraAllocator* allocator) {
    for (;;) {
        if (void* p = allocator->Alloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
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
