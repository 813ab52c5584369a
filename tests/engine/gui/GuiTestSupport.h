/*
 * Recorder logs an event and then hands it to CQ7Widget, so the normal routing through the tree
 * still runs and parents log what is passed up to them. GuiScope clears the shared mouse, focus,
 * capture and cursor globals at both ends of a test. It is declared before the widgets so that
 * they are destroyed first, while the counting table is still installed.
 */
#pragma once
// A widget that records the events it receives, and a scope that puts the
// GUI state back and keeps GL calls away from OpenGL.
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/gui/Q7Widget.h"
#include "tests/engine/gl/CountingGLTable.h"

struct Recorder : CQ7Widget {
    struct Event {
        int code;
        CQ7Widget* sender;
        int a;
    };
    std::vector<Event> events;
    bool modal = false;
    bool drawn = false;

    Recorder(int x, int y, int w, int h, CQ7Widget* parent = nullptr) {
        SetRect(x, y, w, h);
        if (parent) parent->AddChild(this);
    }
    void OnEvent(int code, CQ7Widget* sender, int a, int b) override {
        events.push_back({code, sender, a});
        CQ7Widget::OnEvent(code, sender, a, b);
    }
    bool IsModal() override { return modal; }
    void Draw() override { drawn = true; }
    int Count(int code) const {
        int n = 0;
        for (const Event& e : events) n += e.code == code;
        return n;
    }
};

struct GuiScope {
    // As a member it exists before the first Reset and outlives the last one.
    countinggl::ScopedCountingTable gl;
    GuiScope() { Reset(); }
    ~GuiScope() { Reset(); }
    static void Reset() {
        g_pFocusWidget = nullptr;
        g_bMouseCaptured = 0;
        g_pMouseCapture = nullptr;
        g_pGuiCursor = nullptr;
        g_bGuiCursor = 0;
        g_iWndMouseX = g_iWndMouseY = 0;
        g_iWndMouseButtons = 0;
        g_bMouseInWindow = 1;
    }
    static void Mouse(int x, int y, int buttons = 0) {
        g_iWndMouseX = x;
        g_iWndMouseY = y;
        g_iWndMouseButtons = buttons;
    }
};
