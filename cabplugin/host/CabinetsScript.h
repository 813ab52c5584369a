#pragma once
// The scripting class: its instance, its interface object and the four
// script methods.
#include "cabplugin/XtraHost.h"
#include "cabplugin/cab/CabReader.h"

constexpr int kTargetFolderSize = 260;

struct CabScriptInstance {
    XtraInstanceHeader header;
    IXtraValues* values;
    XtraCallRecord* call;        // the running extraction's call
    IXtraScriptMember* member;   // the callback cast member, held during one extraction
    XtraSymbol handler;          // the script handler that hears progress
    int cancel;                  // set when the handler did not handle a copy-file call
    CCabContext* context;
    CabErrorRecord error;
    int allFiles;                // 1 for ExtractAllFiles, 0 for ExtractFile
    char targetFolder[kTargetFolderSize];
};

// Script results of the extraction methods besides the reader's codes + 4.
enum CabScriptResult : int32_t {
    kScriptOk = 0,
    kScriptNoContext = 1,
    kScriptCannotOpen = 2,
    kScriptNotCabinet = 3,
    kScriptNoCastLib = 4,
    kScriptNoMember = 5,
    kScriptCancelled = 6,
    kScriptAborted = 15,
    kScriptTooFewArgs = 20,
};

XtraResult CCabinetsScript_InitInstance(XtraInstanceHeader* instance);
void CCabinetsScript_FreeInstance(XtraInstanceHeader* instance);
XtraResult CCabinetsScript_Create(XtraInstanceHeader* instance, XtraInterface** out);

// Calls the instance's script handler with (kind, name, number); the host's answer.
XtraResult CabScript_CallHandler(CabScriptInstance* self, int32_t kind, const char* name,
                                 int32_t number);
