#pragma once

// What the kit's drawing files read of its private state (MenuKit.cpp).

namespace tevak2 {
class Texture;
}

namespace tevak2::menukit {

enum class KitTexture { Dreamscape, Hand, Dirt, Stone };

// The borrowed picture when it is set and has a device texture; null otherwise.
const Texture* availableTexture(KitTexture which);

} // namespace tevak2::menukit
