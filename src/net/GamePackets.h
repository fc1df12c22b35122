#pragma once

// The game packets host and clients exchange: one datagram is one message,
// 0xA2, a type byte, then its fields little-endian with no padding.

#include <cstddef>
#include <cstdint>

namespace tevak2::net {

inline constexpr uint8_t kGamePacketMarker = 0xA2;
// The largest game packet; the transport refuses longer ones and receivers drop them.
inline constexpr size_t kMaxPacket = 1400;
// What writers of variable-size messages stay within.
inline constexpr size_t kSafePayload = 1200;
// The caps of the repeated parts of client messages.
inline constexpr size_t kMaxEditsPerInput = 48;
inline constexpr size_t kMaxChunksPerRequest = 64;
inline constexpr size_t kMaxPronounsLen = 16;
inline constexpr size_t kMaxPoliticsLen = 24;
inline constexpr double kCataclysmSnapshotStaleSeconds = 0.25;
// The most container states one page of the host carries.
inline constexpr size_t kMaxContainerStatesPerPacket = 7;
// A join's optional tail after the profile texts: this byte, the guest's
// 32-byte account key and its 64-byte signature over the guest's session key.
inline constexpr uint8_t kJoinAccountBlock = 1;
inline constexpr size_t kJoinAccountBytes = 1 + 32 + 64;
// The last byte of a container update, when there is one: the screen opens
// (the guest asks for the host's contents) or closes.
inline constexpr uint8_t kContainerOpening = 1;
inline constexpr uint8_t kContainerClosing = 2;

// Message types; C->H from client to host, H->C from host to client.
namespace packet {
inline constexpr uint8_t Join = 1;                 // C->H
inline constexpr uint8_t Welcome = 2;              // H->C
inline constexpr uint8_t Input = 3;                // C->H
inline constexpr uint8_t Snapshot = 4;             // H->C
inline constexpr uint8_t Leave = 5;                // C->H
inline constexpr uint8_t KeepAlive = 6;            // C->H
inline constexpr uint8_t MobFragment = 7;          // H->C
inline constexpr uint8_t WorldSyncBegin = 8;       // H->C
inline constexpr uint8_t WorldSyncFrame = 9;       // H->C
inline constexpr uint8_t Unused10 = 10;            // neither side
inline constexpr uint8_t WorldSyncEnd = 11;        // H->C
inline constexpr uint8_t WorldSyncStatus = 12;     // C->H
inline constexpr uint8_t Attack = 13;              // C->H
inline constexpr uint8_t Projectile = 14;          // C->H
inline constexpr uint8_t Hurt = 15;                // H->C, reliable only
inline constexpr uint8_t Loot = 16;                // H->C, reliable only
inline constexpr uint8_t ChatLine = 17;            // H->C
inline constexpr uint8_t ChunkRequest = 18;        // C->H
inline constexpr uint8_t ChunkFrame = 19;          // H->C
inline constexpr uint8_t PlayerPage = 20;          // H->C
inline constexpr uint8_t ChunkAck = 21;            // C->H
inline constexpr uint8_t HostDimensionState = 22;  // H->C
inline constexpr uint8_t RosterPage = 23;          // H->C
inline constexpr uint8_t CageCapture = 24;         // C->H
inline constexpr uint8_t CageCaptureResult = 25;   // H->C
inline constexpr uint8_t CageRelease = 26;         // C->H
inline constexpr uint8_t CageReleaseResult = 27;   // H->C
inline constexpr uint8_t AnimalFeed = 28;          // C->H
inline constexpr uint8_t AnimalFeedResult = 29;    // H->C
inline constexpr uint8_t PhoneAnswer = 30;         // C->H
inline constexpr uint8_t ChatSend = 31;            // C->H
inline constexpr uint8_t ChatAck = 32;             // C->H
inline constexpr uint8_t PristineChunk = 33;       // H->C
inline constexpr uint8_t Travel = 34;              // C->H
inline constexpr uint8_t DimensionWorldState = 35; // H->C
inline constexpr uint8_t DimensionTransition = 36; // H->C
inline constexpr uint8_t SkinFrame = 37;           // both ways
inline constexpr uint8_t SkinAck = 38;             // both ways
inline constexpr uint8_t VehicleRequest = 39;      // C->H
inline constexpr uint8_t VehicleResult = 40;       // H->C
inline constexpr uint8_t AdminAction = 41;         // H->C
inline constexpr uint8_t GameplayRequest = 42;     // C->H
inline constexpr uint8_t GameplayResult = 43;      // H->C
inline constexpr uint8_t StackGrant = 44;          // H->C
inline constexpr uint8_t ContainerUpdate = 45;     // C->H
inline constexpr uint8_t ContainerStates = 46;     // H->C
inline constexpr uint8_t PollutionStates = 47;     // H->C
inline constexpr uint8_t ReliableEnvelope = 48;    // H->C
inline constexpr uint8_t ReliableAck = 49;         // C->H
inline constexpr uint8_t DodivuvState = 50;        // H->C
inline constexpr uint8_t ArkState = 51;            // H->C
inline constexpr uint8_t ArkDeposit = 52;          // C->H
inline constexpr uint8_t ArkDepositReceipt = 53;   // H->C
inline constexpr uint8_t PortalPreparation = 54;   // C->H
inline constexpr uint8_t PortalPreviewFrame = 55;  // H->C
inline constexpr uint8_t PortalPreviewAck = 56;    // C->H
inline constexpr uint8_t JoinRefused = 57;         // H->C: a refusal code of the transport's table
inline constexpr uint8_t MobHealth = 58;           // H->C: the hurt mobs of a mob snapshot, id and share of health
inline constexpr uint8_t BloodPools = 59;          // H->C: a page of the pools of blood of the client's world
} // namespace packet

// Whether a type may travel inside a reliable envelope.
constexpr bool reliableInnerType(uint8_t type)
{
    return type == packet::Hurt || type == packet::Loot || type == packet::CageCaptureResult ||
           type == packet::CageReleaseResult || type == packet::AnimalFeedResult || type == packet::AdminAction ||
           type == packet::StackGrant;
}

// Serial-number order of host ticks, sequences and epochs: a is newer than b.
constexpr bool serialNewer(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b) >= 1;
}

} // namespace tevak2::net
