// "settings.cfg": a 32-bit magic, then every item in a fixed order with no
// tags or lengths, then an end marker: a tag, the file's length and the CRC-32
// of every byte before the checksum.
//
// A file with its end marker is of the current step: the checksum tells any
// damage, and items it holds past the ones read here are a later build's.
// Files of earlier builds carry no end marker and no checksum, but every one
// holds the whole item list (the list has not changed since the first file,
// only the key table's count has), so such a file is taken when it ends after
// the last item; bytes after it are left unread. One that ends sooner is cut:
// its values before the cut are kept (the first six items reading a missing
// byte as zero, a string what is left of its text) and it is told and kept
// aside; one with its magic or end marker wrong is damaged and refused whole.

#include "settings/Settings.h"

#include "util/Log.h"
#include "util/Paths.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace tevak2 {

namespace {

constexpr uint32_t kSettingsMagic = 0x54325343; // "T2SC" as a big-endian number
constexpr uint32_t kSettingsEndTag = 0x53444E45;  // the bytes "ENDS" in the file
constexpr size_t kSettingsEndBytes = Settings::kFileEndMarkerBytes;
// Far beyond any file this program writes (twelve strings of at most 64 KiB);
// a larger file is read up to here and treated as ending there.
constexpr std::streamsize kMaxSettingsBytes = 16 << 20;

std::string settingsPath(const std::string& path)
{
    return path.empty() ? paths::configDir() + "/settings.cfg" : path;
}

// Reads an item only when all of its bytes are present. Where the file ends,
// every later item keeps its value (ended), inside an item as well as at its
// boundary: a file of any step holds every item.
struct ItemReader {
    ByteReader in;
    bool ended = false;

    bool has(size_t n)
    {
        if (ended)
            return false;
        if (in.remaining() >= n)
            return true;
        ended = true;
        return false;
    }
    void flag(bool& v)
    {
        if (has(1))
            v = in.u8() != 0;
    }
    void byte(uint8_t& v)
    {
        if (has(1))
            v = in.u8();
    }
    void byteInt(int32_t& v)
    {
        if (has(1))
            v = in.u8();
    }
    void i32(int32_t& v)
    {
        if (has(4))
            v = in.i32();
    }
    void f32(float& v)
    {
        if (has(4))
            v = in.f32();
    }
    void u64(uint64_t& v)
    {
        if (has(8))
            v = in.u64();
    }
    // The first six items are read whatever is left: a byte past the end reads
    // as zero, and sanitize lifts the numbers to their minimums.
    void leadI32(int32_t& v)
    {
        leadBytes(4);
        v = in.i32();
    }
    void leadF32(float& v)
    {
        leadBytes(4);
        v = in.f32();
    }
    void leadFlag(bool& v)
    {
        leadBytes(1);
        v = in.u8() != 0;
    }
    // A string whose text the file does not hold whole takes what is left of
    // it, and the file ends there.
    void str(std::string& v, bool keepWhenEmpty)
    {
        if (!has(2))
            return;
        size_t n = in.u16();
        if (in.remaining() < n) {
            n = in.remaining();
            ended = true;
        }
        std::string s(reinterpret_cast<const char*>(in.data) + in.pos, n);
        in.pos += n;
        if (!s.empty() || !keepWhenEmpty)
            v = std::move(s);
    }

private:
    void leadBytes(size_t n)
    {
        if (in.remaining() < n)
            ended = true;
    }
};

void clearRetiredRelay(Settings& s)
{
    if (s.relayAddress == kRetiredRelayHost)
        s.relayAddress.clear();
}

void readKeys(ItemReader& r, Settings& s)
{
    if (!r.has(4))
        return;
    const int32_t count = r.in.i32();
    for (int32_t i = 0; i < count && r.has(4); ++i) {
        const int32_t code = r.in.i32();
        if (i < kBindCount)
            s.keys[static_cast<size_t>(i)] = code;
    }
}

void readPhysics(ItemReader& r, Settings& s)
{
    if (r.has(1)) {
        const bool on = r.in.u8() != 0;
        s.playerRagdolls = on;
        s.playerPhysicsMode = on ? 1 : 0;
        if (r.has(1)) {
            const uint8_t mode = r.in.u8();
            s.playerPhysicsMode = mode > 1 ? 2 : mode;
        }
    } else {
        s.playerPhysicsMode = s.playerRagdolls ? 1 : 0;
    }
    s.playerRagdolls = s.playerPhysicsMode != 0;
}

void readItems(ItemReader& r, Settings& s)
{
    r.leadI32(s.renderDistance);
    r.leadF32(s.fov);
    r.leadF32(s.sensitivity);
    r.leadF32(s.volume);
    r.leadFlag(s.fullscreen);
    r.leadFlag(s.vsync);

    r.f32(s.musicVolume);
    r.f32(s.sfxVolume);
    r.flag(s.collectIntoHotbarFirst);
    r.str(s.playerName, true);
    r.str(s.joinAddress, true);
    r.str(s.graphicsBackend, true);
    r.flag(s.achievementPopups);
    r.i32(s.fpsCap);
    r.flag(s.occlusionCulling);
    r.str(s.graphicsPreset, true);
    r.flag(s.clouds);
    r.flag(s.waterWaves);
    r.flag(s.blobShadows);
    r.flag(s.fancySky);
    r.i32(s.fogMode);
    r.flag(s.tonemap);
    r.i32(s.maxDynLights);
    r.f32(s.particleDensity);
    r.i32(s.entityRenderDist);
    r.f32(s.renderScale);
    r.str(s.relayAddress, false);
    r.i32(s.relayPort);
    r.str(s.installId, false);
    r.str(s.joinInvite, false);
    r.str(s.serverName, true);
    r.flag(s.publicListing);
    r.i32(s.maxPlayers);
    r.str(s.bindAddress, true);
    r.i32(s.hostPort);
    r.flag(s.fractalSpheres);
    r.f32(s.uiTextScale);
    r.f32(s.inventoryUiX);
    r.f32(s.inventoryUiY);
    r.f32(s.inventoryUiScale);
    r.f32(s.craftingUiX);
    r.f32(s.craftingUiY);
    r.f32(s.craftingUiScale);
    r.flag(s.photosensitivityAccepted);
    r.flag(s.holdToPlace);
    r.str(s.skinFile, false);
    r.flag(s.skinSlim);
    readKeys(r, s);
    r.flag(s.viewBobbing);
    r.str(s.playerPronouns, false);
    r.str(s.playerPolitics, false);
    r.i32(s.bootShell);
    r.flag(s.materialDark);
    r.i32(s.materialContrast);
    r.flag(s.reduceMenuMotion);
    r.flag(s.separateFavoriteTiers);
    r.flag(s.discordStreamMode);
    r.u64(s.launchCount);
    readPhysics(r, s);
    r.flag(s.ragdollDefaultThirdPerson);
    r.f32(s.softbodyStiffness);
    r.f32(s.softbodyDamping);
    r.f32(s.softbodyVolume);
    r.f32(s.softbodyJiggle);
    r.flag(s.developerMode);
    r.flag(s.rayTracing);
    r.flag(s.gameModeHints);
    r.byteInt(s.lightingStyle);
    r.f32(s.ambientBoost);
    r.f32(s.rayShadowStrength);
    r.f32(s.rayReflectionStrength);
    r.flag(s.classicHotbar);
    r.byte(s.seenBootShells);
    r.f32(s.bloom);
    r.f32(s.exposure);
    r.f32(s.warmth);
    r.f32(s.vignette);
    r.f32(s.miningSpeed);
    r.f32(s.equipmentUiX);
    r.f32(s.equipmentUiY);
    r.f32(s.equipmentUiScale);
    r.byteInt(s.textureMode);
    r.flag(s.lowMemory);
    r.flag(s.seenWhitespace);
}

// Where the items end: before a whole end marker, or at the end of a file of an
// earlier build (marked false); 0, with the reason, for an end marker that does
// not match.
size_t itemBytes(const uint8_t* bytes, size_t size, bool& marked, std::string& why)
{
    marked = false;
    if (size < 4 + kSettingsEndBytes)
        return size;
    ByteReader end(bytes + size - kSettingsEndBytes, kSettingsEndBytes);
    if (end.u32() != kSettingsEndTag)
        return size;
    if (end.u32() != size) {
        why = "damaged: its end marker names another length";
        return 0;
    }
    if (end.u32() != crc32(bytes, size - 4)) {
        why = "damaged: its checksum does not match";
        return 0;
    }
    marked = true;
    return size - kSettingsEndBytes;
}

// The bytes after the last item are the start of the end marker a file ending
// there would carry: a current file cut inside its end marker.
bool endMarkerBegins(const uint8_t* bytes, size_t items, size_t size)
{
    const size_t tail = size - items;
    if (tail == 0 || tail >= kSettingsEndBytes)
        return false;
    ByteWriter w;
    w.u32(kSettingsEndTag);
    w.u32(static_cast<uint32_t>(items + kSettingsEndBytes));
    if (tail > 8)
        w.u32(crc32(bytes, items + 8));
    return std::equal(bytes + items, bytes + size, w.data.begin());
}

// The twelve bytes after the last item name the file's length as an end
// marker does, under another tag: a current file whose tag was damaged.
bool endMarkerTagDamaged(const uint8_t* bytes, size_t items, size_t size)
{
    if (size - items != kSettingsEndBytes)
        return false;
    ByteReader end(bytes + items, kSettingsEndBytes);
    end.u32();
    return end.u32() == size;
}

std::vector<uint8_t> encode(const Settings& s)
{
    ByteWriter w;
    w.u32(kSettingsMagic);
    w.i32(s.renderDistance);
    w.f32(s.fov);
    w.f32(s.sensitivity);
    w.f32(s.volume);
    w.u8(s.fullscreen);
    w.u8(s.vsync);
    w.f32(s.musicVolume);
    w.f32(s.sfxVolume);
    w.u8(s.collectIntoHotbarFirst);
    w.str(s.playerName);
    w.str(s.joinAddress);
    w.str(s.graphicsBackend);
    w.u8(s.achievementPopups);
    w.i32(s.fpsCap);
    w.u8(s.occlusionCulling);
    w.str(s.graphicsPreset);
    w.u8(s.clouds);
    w.u8(s.waterWaves);
    w.u8(s.blobShadows);
    w.u8(s.fancySky);
    w.i32(s.fogMode);
    w.u8(s.tonemap);
    w.i32(s.maxDynLights);
    w.f32(s.particleDensity);
    w.i32(s.entityRenderDist);
    w.f32(s.renderScale);
    w.str(s.relayAddress);
    w.i32(s.relayPort);
    w.str(s.installId);
    w.str(s.joinInvite);
    w.str(s.serverName);
    w.u8(s.publicListing);
    w.i32(s.maxPlayers);
    w.str(s.bindAddress);
    w.i32(s.hostPort);
    w.u8(s.fractalSpheres);
    w.f32(s.uiTextScale);
    w.f32(s.inventoryUiX);
    w.f32(s.inventoryUiY);
    w.f32(s.inventoryUiScale);
    w.f32(s.craftingUiX);
    w.f32(s.craftingUiY);
    w.f32(s.craftingUiScale);
    w.u8(s.photosensitivityAccepted);
    w.u8(s.holdToPlace);
    w.str(s.skinFile);
    w.u8(s.skinSlim);
    w.u32(kBindCount);
    for (int32_t k : s.keys)
        w.i32(k);
    w.u8(s.viewBobbing);
    w.str(s.playerPronouns);
    w.str(s.playerPolitics);
    w.i32(s.bootShell);
    w.u8(s.materialDark);
    w.i32(s.materialContrast);
    w.u8(s.reduceMenuMotion);
    w.u8(s.separateFavoriteTiers);
    w.u8(s.discordStreamMode);
    w.u64(s.launchCount);
    w.u8(s.playerPhysicsMode != 0 ? 1 : 0);
    w.u8(std::min<uint8_t>(s.playerPhysicsMode, 2));
    w.u8(s.ragdollDefaultThirdPerson);
    w.f32(s.softbodyStiffness);
    w.f32(s.softbodyDamping);
    w.f32(s.softbodyVolume);
    w.f32(s.softbodyJiggle);
    w.u8(s.developerMode);
    w.u8(s.rayTracing);
    w.u8(s.gameModeHints);
    w.u8(static_cast<uint8_t>(s.lightingStyle));
    w.f32(s.ambientBoost);
    w.f32(s.rayShadowStrength);
    w.f32(s.rayReflectionStrength);
    w.u8(s.classicHotbar);
    w.u8(s.seenBootShells);
    w.f32(s.bloom);
    w.f32(s.exposure);
    w.f32(s.warmth);
    w.f32(s.vignette);
    w.f32(s.miningSpeed);
    w.f32(s.equipmentUiX);
    w.f32(s.equipmentUiY);
    w.f32(s.equipmentUiScale);
    w.u8(static_cast<uint8_t>(s.textureMode));
    w.u8(s.lowMemory);
    w.u8(s.seenWhitespace);
    w.u32(kSettingsEndTag);
    w.u32(static_cast<uint32_t>(w.data.size() + 8));
    w.u32(crc32(w.data.data(), w.data.size()));
    return std::move(w.data);
}

} // namespace

bool Settings::save(const std::string& path, std::string* why) const
{
    const std::string target = settingsPath(path);
    std::string reason;
    if (atomicFileWrite(target, encode(*this), {}, &reason))
        return true;
    logWarn("settings: could not save %s (%s); the previous file stays", target.c_str(), reason.c_str());
    if (why != nullptr)
        *why = reason;
    return false;
}

namespace {

enum class ImageRead : uint8_t { Whole, Cut, Refused };

// Reads a file's bytes into read, a copy of the record. Cut: read holds the
// values the file held before the cut, the record's own after it.
ImageRead readImage(Settings& read, const uint8_t* bytes, size_t size, std::string& why)
{
    ItemReader r{ByteReader(bytes, size)};
    if (r.in.u32() != kSettingsMagic) {
        why = "no settings header, damaged";
        return ImageRead::Refused;
    }
    bool marked = false;
    const size_t items = itemBytes(bytes, size, marked, why);
    if (items == 0)
        return ImageRead::Refused;
    r.in.size = items;
    readItems(r, read);
    if (r.ended) {
        why = "cut short inside its items (" + std::to_string(size) + " bytes; every file holds them all)";
        return ImageRead::Cut;
    }
    // Past the last item: a later build's items under a whole end marker, the
    // start of a cut end marker, a current end marker whose tag was damaged, or
    // bytes that mean nothing here and are left unread.
    if (!marked && r.in.remaining() != 0) {
        if (endMarkerBegins(bytes, r.in.pos, size)) {
            why = "cut short inside its end marker (" + std::to_string(size) + " bytes)";
            return ImageRead::Cut;
        }
        if (endMarkerTagDamaged(bytes, r.in.pos, size)) {
            why = "damaged: its end marker's tag does not match";
            return ImageRead::Refused;
        }
    }
    return ImageRead::Whole;
}

// The record becomes what was read, made sound.
void takeRead(Settings& into, Settings&& read)
{
    into = std::move(read);
    if (into.installId.empty())
        into.installId = settingsdetail::newInstallId();
    into.sanitize();
    clearRetiredRelay(into);
}

} // namespace

bool Settings::load(const std::string& path, std::string* refused, bool* valuesKept)
{
    if (valuesKept)
        *valuesKept = false;
    // The folder is opened for this run: a save a kill cut off left its temporary behind.
    removeStaleTemporary(settingsPath(path));
    std::ifstream file(settingsPath(path), std::ios::binary);
    if (!file) {
        if (installId.empty())
            installId = settingsdetail::newInstallId();
        // Hosts take one player of a name: two fresh installs must not meet as
        // the same "player", so a new install's name carries a mark of its own.
        if (playerName == "player")
            playerName += "-" + installId.substr(0, 4);
        clearRetiredRelay(*this);
        return true;
    }
    file.seekg(0, std::ios::end);
    const std::streamsize size = std::clamp<std::streamsize>(file.tellg(), 0, kMaxSettingsBytes);
    file.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));

    std::string why;
    Settings read = *this;
    const ImageRead got = readImage(read, bytes.data(), bytes.size(), why);
    if (got == ImageRead::Whole) {
        takeRead(*this, std::move(read));
        return true;
    }
    const std::string target = settingsPath(path);
    const std::string kept = keepDamagedCopy(target);
    const std::string where = kept.empty() ? "it could not be kept aside" : "kept it as " + kept;
    if (got == ImageRead::Cut) {
        // What the file held before the cut is the player's own, identity included.
        takeRead(*this, std::move(read));
        logWarn("settings: %s refused: %s; %s; the values before the cut are kept, the rest are defaults",
                target.c_str(), why.c_str(), where.c_str());
        if (refused)
            *refused = why + (kept.empty() ? "" : "; kept as " + kept);
        if (valuesKept)
            *valuesKept = true;
        return false;
    }
    // A foreign or damaged file: keep the record, but never reuse an identity.
    logWarn("settings: %s refused: %s; %s and started from the defaults", target.c_str(), why.c_str(), where.c_str());
    installId = settingsdetail::newInstallId();
    clearRetiredRelay(*this);
    if (refused)
        *refused = kept.empty() ? why : why + "; kept as " + kept;
    return false;
}

bool Settings::readBytes(const uint8_t* bytes, size_t size)
{
    std::string why;
    return readBytes(bytes, size, why);
}

bool Settings::readBytes(const uint8_t* bytes, size_t size, std::string& why)
{
    // Read into a copy: a refused or cut file leaves the record as it was.
    Settings read = *this;
    if (readImage(read, bytes, size, why) != ImageRead::Whole)
        return false;
    takeRead(*this, std::move(read));
    return true;
}

} // namespace tevak2
