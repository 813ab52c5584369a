#pragma once
// Interface objects shared by the two classes: creation through the host's
// allocator, reference counts and the live-object count.
#include "cabplugin/XtraHost.h"

// Asks the host allocator, calling the new-handler while it answers null.
void* Xtra_HostAlloc(uint32_t size, IXtraAllocator* allocator);
XtraResult Xtra_CreateInterface(XtraInstanceHeader* instance, const void* ops, XtraInterface** out);
XtraResult Xtra_QueryInterface(XtraInterface* self, const XtraGuid* id, void** out);
uint32_t Xtra_AddRef(XtraInterface* self);
// Lowers the count; at 0 frees the object. Releases the instance as it goes.
uint32_t Xtra_ReleaseInterface(XtraInterface* self);
uint32_t Xtra_LiveObjects();
