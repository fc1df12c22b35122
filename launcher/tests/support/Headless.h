#pragma once
// A headless ImGui context for driving the launcher's panel in tests.
#include <imgui.h>

#include <atomic>

#include "ui/Fonts.h"
#include "ui/Launcher.h"

namespace tevak2::launcher::test {

struct Headless {
    static constexpr int kEscapeKey = 300;
    std::atomic<int> closes{0};
    // The invite inbox keeps the first handle it sees for the life of the process,
    // so every headless window of a test run shares one.
    RepaintHandle repaint = shared();

    static const RepaintHandle& shared() {
        static const RepaintHandle handle;
        return handle;
    }

    explicit Headless(float w = 920, float h = 584) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {w, h};
        io.DeltaTime = 1.0f / 60.0f;
        io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
        bakeFonts();
        unsigned char* px = nullptr;
        int tw = 0, th = 0;
        io.Fonts->GetTexDataAsRGBA32(&px, &tw, &th);
    }
    ~Headless() { ImGui::DestroyContext(); }

    FrameContext context() {
        return FrameContext{repaint, [this] { closes.fetch_add(1); }};
    }
    void frame(Launcher& l) {
        ImGui::NewFrame();
        l.update(context());
        ImGui::Render();
    }
    void click(Launcher& l, ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame(l);
        io.MouseDown[0] = true;
        frame(l);
        io.MouseDown[0] = false;
        frame(l);
    }
    void escape(Launcher& l) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[kEscapeKey] = true;
        frame(l);
        io.KeysDown[kEscapeKey] = false;
        frame(l);
    }
    // Frames until the launch is over (at most five seconds).
    bool settle(Launcher& l) {
        for (int i = 0; i < 1000 && l.busy() && closes == 0; ++i) {
            frame(l);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !l.busy() || closes > 0;
    }
};

}  // namespace tevak2::launcher::test
