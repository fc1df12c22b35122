/*
 * Runs a launch on a background thread and turns its reports into what the window shows. start()
 * opens a channel and gives the sending end to a detached thread, while update() drains the other
 * end, collects ended games, picks up invite links and draws the panel. A set worker member means
 * that a launch is under way and keeps a second one from starting. The thread touches no launcher
 * member: it has its own copies and asks for a repaint after each event.
 */
#include "ui/Launcher.h"

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <imgui.h>

#include "invites/Invites.h"
#include "runtime/Play.h"
#include "ui/Content.h"

namespace tevak2::launcher {

namespace {

// Everything comes by value because the thread is detached and outlives the call that started it.
// When tx is destroyed on return, the channel counts as disconnected.
void runWorker(Runtime runtime, std::optional<Build> build, std::optional<std::string> invite, EventSender tx,
               RepaintHandle repaint) {
    const StatusSink sink(
        [&](const std::string& text) {
            tx.send(event::Status{text});
            repaint.request();
        },
        [&] {
            tx.send(event::Running{});
            repaint.request();
        });
    Result<GameProcess> game = runtime.play(std::move(build), std::move(invite), sink);
    // On success the game runs on by itself: its handle is let go without waiting.
    event::Finished done;
    if (!game) done.error = game.error().fullText();
    else if (!game.value().notice.empty()) done.notice = game.value().notice;
    // Set beside a notice as well, since the game then runs even though the update was refused.
    if (game) done.game = game.value().pid;
    tx.send(std::move(done));
    repaint.request();
}

// Yields no texture when the context has no loader or the picture cannot be decoded, so a bad
// splash does not stop the launcher.
std::optional<Texture> loadSplash(const CreationContext& ctx, const Splash& splash) {
    if (!ctx.loadTexture) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(splash.image.data(), static_cast<int>(splash.image.size()), &w, &h,
                                            &channels, 4);
    if (!pixels) return std::nullopt;
    std::optional<Texture> tex = ctx.loadTexture(splash.title, w, h, pixels);
    stbi_image_free(pixels);
    return tex;
}

}  // namespace

Launcher Launcher::create(const CreationContext& ctx, Runtime runtime, std::optional<std::string> invite) {
    Launcher l;
    for (size_t i = 0; i < l.splash_textures.size(); ++i) l.splash_textures[i] = loadSplash(ctx, SPLASHES[i]);
    l.runtime = std::move(runtime);
    l.refreshBuilds();
    // Stays 0 when there is no current version or it is not among the installed builds.
    l.selected = 0;
    for (size_t i = 0; i < l.builds.size(); ++i) {
        if (l.current_version && l.builds[i].version == *l.current_version) {
            l.selected = i;
            break;
        }
    }
    // Must come before start(), which replaces this text with its own.
    l.status = std::string(kStatusReady);
    l.invite = std::move(invite);
    // A link from the command line runs the update check and starts the game without a click.
    if (l.invite) l.start(ctx.repaint, std::nullopt);
    return l;
}

void Launcher::refreshBuilds() {
    builds = runtime.installed();
    const std::optional<Build> cur = runtime.current();
    current_version = cur ? std::optional<std::string>(cur->version) : std::nullopt;
}

void Launcher::start(const RepaintHandle& repaint, std::optional<Build> build) {
    if (worker) return;
    status = std::string(kStatusPreparing);
    auto [tx, rx] = makeChannel();
    worker.emplace(std::move(rx));
    try {
        // The invite is copied, not moved, so the member keeps it for a later start.
        std::thread(runWorker, runtime, std::move(build), invite, std::move(tx), repaint).detach();
    } catch (const std::system_error&) {
        std::fputs("fatal: failed to spawn thread\n", stderr);
        std::abort();
    }
}

void Launcher::receiveEvents(const FrameContext& frame) {
    // Takes all waiting events in one go, so of several status texts only the last is seen.
    while (worker) {
        Received r = worker->tryRecv();
        if (r.kind == Received::Kind::Empty) return;
        // Reported only once the queue is empty, so a result sent just before the thread ended is
        // still read first.
        if (r.kind == Received::Kind::Disconnected) {
            status = std::string(kStatusWorkerStopped);
            worker.reset();
            return;
        }
        if (auto* s = std::get_if<event::Status>(&*r.event)) {
            status = s->text;
            continue;
        }
        if (std::holds_alternative<event::Running>(*r.event)) {
            if (frame.setVisible) frame.setVisible(false);
            continue;
        }
        const auto& done = std::get<event::Finished>(*r.event);
        if (done.game > 0) games.push_back(done.game);
        // On plain success worker stays set, which blocks another launch while the window closes.
        if (!done.error && !done.notice) {
            if (frame.close) frame.close();
            return;
        }
        // A refused update stays on screen: the window waits for the player to read it.
        if (frame.setVisible) frame.setVisible(true);
        status = done.error ? *done.error : *done.notice;
        worker.reset();
        refreshBuilds();
        // The list may have shrunk: index 3 with 2 builds left becomes 1. The empty case is apart
        // because size() - 1 would wrap around.
        selected = builds.empty() ? 0 : std::min(selected, builds.size() - 1);
        return;
    }
}

void Launcher::reapGames() {
    for (size_t i = 0; i < games.size();) {
        const std::optional<int> ended = reapIfEnded(games[i]);
        // The index moves on only if nothing was erased, as erasing shifts the next game into this
        // place.
        if (!ended) {
            ++i;
            continue;
        }
        games.erase(games.begin() + static_cast<std::ptrdiff_t>(i));
        // A launch under way says what it does; an idle window, that the game it started is gone.
        if (!worker) status = closedText(*ended);
    }
}

void Launcher::update(const FrameContext& frame) {
    // Events come first: they may add a game to collect or clear worker, which lets a waiting link
    // start in this same pass.
    receiveEvents(frame);
    reapGames();
    if (!games.empty()) frame.repaint.requestAfter(std::chrono::milliseconds(500));
    if (worker) {
        frame.repaint.requestAfter(std::chrono::milliseconds(250));
    } else if (std::optional<std::string> link = invites::take(frame.repaint)) {
        invite = std::move(link);
        start(frame.repaint, std::nullopt);
    }
    if (show_changelog && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) show_changelog = false;
    drawPanel(*this, frame);
}

}  // namespace tevak2::launcher
