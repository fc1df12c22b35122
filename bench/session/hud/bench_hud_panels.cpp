#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "session/run/FramePacing.h"
#include "session/run/HudWiring.h"
#include "session/run/ScreenWiring.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/run/Startup.h"
#include "session/screens/WorldScreens.h"
#include "render/HudRenderer.h"
#include "render/rhi/ArenaTestDevice.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

// CPU cost of one whole HUD frame over play on a device that draws nothing: the
// core HUD, then every panel and screen of the loop with a busy state (time
// badge, two compass lines, shotgun read-out and cross-hair, air, armour and
// lube, the game-mode label, five chat lines and two effect rows). Argument 1
// opens the chat console with its completion list; argument 2 adds a driven
// car, the fishing bite, the heist notice, three ore markers and the winter
// quest's locator card.
void hudFrameOverPlay(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rhi::ArenaTestDevice device;
    auto s = std::make_unique<Session>();
    s->hud.init(device);
    s->hud.itemAtlas = &s->itemAtlas;
    fillDefaultInventory(s->world.inventory);
    s->frame.gameState = GameState::Playing;
    s->world.stepLength = 1.0f / 60.0f;
    s->frame.hudPanels.lastSlot = s->world.inventory.selected;
    s->world.inventory.slot(s->world.inventory.selected) = ItemStack{items::Shotgun, 1};
    s->world.inventory.offhand() = ItemStack{items::Compass, 1};
    s->world.inventory.armor(1) = ItemStack{items::GoldenChestplate, 1};
    s->world.level.lastDeathValid = true;
    s->world.level.lastDeathX = 40;
    s->world.player.air = 4.0f;
    s->world.player.lubricantCoat = 0.4f;
    s->world.player.addEffect(EffectType::Speed, 30.0f, 1);
    s->world.player.addEffect(EffectType::Regen, 12.0f, 0);
    for (int i = 0; i < 5; ++i)
        s->chat.addLine("<ada> message number " + std::to_string(i) + " about the road to the lake");
    if (state.range(0) == 2) {
        s->world.cars.resize(1);
        s->world.cars[0].speed = 12;
        s->vehicleSeat.drivenCar = 0;
        {
            World pond;
            for (int x = 3; x <= 20; ++x)
                pond.setBlock(x, 64, 0, BlockId::Water);
            s->fishing.beginCharge();
            s->fishing.update(0.1f);
            s->fishing.cast(pond, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 123u);
            for (int k = 0; k < 40 && s->fishing.phase() == FishingGame::Phase::Waiting; ++k)
                s->fishing.update(0.1f);
        }
        s->play.screens.heist.pending = true;
        s->play.screens.heist.target = 1;
        s->world.inventory.offhand() = ItemStack{items::OreGadget, 1};
        s->world.oreSurvey.readout = {{BlockId::JadeCrystal, {20, 30, -8}, 24},
                                {BlockId::FireGeodeOre, {-60, 12, 40}, 75},
                                {BlockId::IceGeodeOre, {300, 40, 90}, 320}};
        s->world.level.winterQuest.stage = WinterQuest::Stage::Trail;
        s->world.level.winterQuest.village = {10, 60, 10};
    } else if (state.range(0) != 0) {
        s->chat.open(true);
        s->chat.setLine("/ti");
        s->chat.setSuggestions({"time", "timespeed", "tip", "title", "tick", "tiles", "tilt"}, 1, 2);
    }
    s->frame.clock.scale = 0.5f;
    HudRefs h = hudRefs(*s);
    ScreenRefs screens = screenRefs(*s);
    double now = 10.0;
    for (auto _ : state) {
        s->world.now = now;
        s->modeGuide.actionBarUntil = now + 1.0;
        s->hud.begin(1920, 1080, 1920, 1080);
        prepareHud(h);
        drawPortalPeekHint(h);
        s->hud.renderHud(s->world.player, s->world.inventory, s->blockAtlas, 1.0f, 0.0f, nullptr, false);
        drawHudPanels(h);
        drawScreensOverWorld(screens);
        now += 1.0 / 60.0;
    }
}
BENCHMARK(hudFrameOverPlay)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
