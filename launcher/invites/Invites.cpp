#include "invites/Invites.h"

#include <cstring>
#include <mutex>
#include <string_view>

#include "runtime/Text.h"

namespace tevak2::launcher::invites {

namespace {

struct Inbox {
    std::mutex mutex;
    std::optional<std::string> pending;     // guarded by mutex
    std::optional<RepaintHandle> repaint;   // guarded by mutex; set once
};

Inbox& inbox() {
    static Inbox box;
    return box;
}

}  // namespace

std::optional<std::string> take(const RepaintHandle& repaint) {
    Inbox& box = inbox();
    std::lock_guard lock(box.mutex);
    if (!box.repaint) box.repaint = repaint;
    std::optional<std::string> link = std::move(box.pending);
    box.pending.reset();
    return link;
}

}  // namespace tevak2::launcher::invites

extern "C" __attribute__((visibility("default"))) void tevak2_register_invite_receiver(void) {}

extern "C" __attribute__((visibility("default"))) void tevak2_accept_invite(const char* link) {
    using namespace tevak2::launcher;
    if (!link) return;
    const std::string_view text(link, std::strlen(link));
    if (!validUtf8(text)) return;
    if (!text.starts_with("tevak2://")) return;
    invites::Inbox& box = invites::inbox();
    std::lock_guard lock(box.mutex);
    box.pending = std::string(text);
    if (box.repaint) box.repaint->request();
}
