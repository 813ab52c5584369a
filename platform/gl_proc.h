#pragma once
// OpenGL entry points by name, in place of the window system's
// get-proc-address and its extension string.
//
// Names beginning with "wgl" are the window-system extensions: the layer
// answers them from its own table (null for any it does not offer). Every
// other name goes to the GL library, which answers with a non-null pointer
// even for names the driver lacks, so whether a feature exists must be
// learnt from the extension strings, never from the pointer.

namespace platform {

using GLProc = void (*)();

GLProc GetGLProcAddress(const char* name);

// The window-system extensions this layer offers, separated by blanks.
const char* WglExtensionString();

// Adds (or replaces) a window-system entry point the layer offers; a null
// proc removes it. Used by the GL window layer for its own stand-ins.
void RegisterWglProc(const char* name, GLProc proc);

}  // namespace platform
