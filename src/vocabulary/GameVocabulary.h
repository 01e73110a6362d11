/*
 * Fixes the numbers and spellings that code and content have to agree on. Each enumeration writes
 * its values out and has an EnumNames specialisation in namespace uv that pairs every enumerator
 * with its text, so a new enumerator needs a row there as well. StatsModifier joins two of these
 * enumerations with an amount and offers them to a field visitor. The tags are string constants
 * outside this scheme: components such as UltiBomb and UltiTurret pick one and put it on the
 * objects they send out.
 */
#pragma once
// The values many parts of the game share: enumerations (stored as 32-bit signed integers in data
// assets and saves, so never renumber them; content may also write them by the names listed at
// the end of this file), the stat-modifier record, the physics layers the code switches between,
// and the collision tags trigger areas recognise each other by.
#include <cstdint>
#include <string_view>

#include "platform/content/enum_names.h"

/// Build index of each scene. There is no scene 7; 10 to 12 are test and transition scenes opened
/// by name, never by a scene change.
enum class ScenesIndex : int32_t {
    GameInit = 0,
    LoadinScene = 1,
    MainMenu = 2,
    MainBase = 3,
    NewOlimpia = 4,
    AlfaRoom = 5,
    GameTest = 6,
    // Needs its explicit number: counting on from GameTest would give 7, which IsSceneIndex
    // rejects.
    Biome_1 = 8,
    Biome_Boss_1 = 9,
    // Written out for the same reason: counting on from 9 would give 10, which belongs to the
    // scenes opened by name.
    Biome_2 = 13,
    Biome_Boss_2 = 14,
};

/// True when `value` names a scene of ScenesIndex.
constexpr bool IsSceneIndex(int32_t value)
{
    // Repeats the enumeration's numbers by hand, so a new scene must be added here too. 6 and 9
    // pass, 7 is cut out of the first range, 10 to 12 fall between the two parts, 13 and 14 pass,
    // and negative numbers fail.
    return (value >= 0 && value <= 9 && value != 7) || value == 13 || value == 14;
}

/// The kind of tool in the player's hand.
enum class AttackType : int32_t { Range = 0, Melee = 1, Pickaxe = 2, none = 3 };

/// Physics layers the code sets by number (which collide is configured in content/physics).
enum class GameLayers : int32_t { PlayerHitbox = 20, PlayerCollider = 22, Enemies = 13, PlayerDash = 16, EnemiesDash = 19 };

// A scoped enumeration does not convert to int by itself, so this is the short way to a plain
// layer number: LayerOf(GameLayers::PlayerDash) is 16.
constexpr int LayerOf(GameLayers layer) { return static_cast<int>(layer); }

// Zero is none, so a value-initialised EnemyDamages is none. AttackType differs: its zero is Range
// and its none is 3.
enum class EnemyDamages : int32_t { none = 0, Charge = 1, Shoot = 2, Spawn = 3, Explotion = 4 };
enum class EnemyMove : int32_t { none = 0, Chase = 1, Turret = 2, Patroll = 3, Trail = 4 };
// Not parallel to EnemyMove, although both start with none: Trail is 4 there and TrailOrigin is 3
// here, so a number from one must not be cast to the other.
enum class EnemyReset : int32_t { none = 0, BackToOrigin = 1, ResetAggro = 2, TrailOrigin = 3 };
// Has no none; a value-initialised EnemyBehaviours is Idle.
enum class EnemyBehaviours : int32_t { Idle = 0, Movement = 1, Damage = 2, LoseAgro = 3, Death = 4 };

/// Size of an ore rock: small rocks have three health thresholds, big ones four.
enum class OresSize : int32_t { Small = 0, Big = 1 };
// Zero is a real ore, Lowrone, so an unset value cannot be told from a chosen one by its number.
enum class OreType : int32_t { Lowrone = 0, Sillium = 1, Break = 2, Prismite = 3 };

// Zero is Ore, and there is no entry for an absent item; code that needs one has to record it
// separately.
enum class ItemType : int32_t { Ore = 0, Consumable = 1, Weapon = 2, Pickaxe = 3, Collectable = 4, Coin = 5, Ammo = 6, Key = 7 };
// Shares the names Weapon and Pickaxe with ItemType but not their numbers: they are 1 and 2 here,
// 2 and 3 there. Casting ItemType::Weapon to SlotType would give Pickaxe, so match the two by
// enumerator.
enum class SlotType : int32_t { General = 0, Weapon = 1, Pickaxe = 2, Safe = 3, Drop = 4, SellFull = 5, Storage = 6, Junk = 7 };

/// Who fired a bullet.
enum class BulletType : int32_t { Player = 0, Enemy = 1 };

// The numbers run without gaps from 0 to 6 in the order listed. As stored numbers cannot change, a
// further rarity can only take a new number such as 7, wherever it would belong in that order.
enum class ItemRarity : int32_t { VeryCommon = 0, Common = 1, UnCommon = 2, Rare = 3, Epic = 4, Legendary = 5, Ancient = 6 };

/// The player stat a stat modifier changes.
enum class PlayerStats : int32_t {
    none = 0,
    PlayerHealth = 1,  // maximum health in whole hearts (two health points each)
    MovSpeed = 2,
    DashDistance = 3,
    InvencibilityTime = 4,
    PlayerStamina = 5,
    StaminaRegen = 6,
    Luck = 7,
};

// Bombs is the ability kind, not a kind of bomb: what a dropped bomb does is chosen by
// UltiBomb::BombType, which has its own numbers.
enum class Ultis : int32_t { none = 0, Spawn = 1, StatChange = 2, Invencibility = 3, Bombs = 4 };
// The first six come in pairs, each debuff one above its buff: AttackBuff is 2 and AttackDebuff is
// 3. Health is 6 and has no partner, and zero is MoveBuff rather than a none.
enum class Buffs : int32_t { MoveBuff = 0, MoveDebuff = 1, AttackBuff = 2, AttackDebuff = 3, ResistanceBuff = 4, ResistanceDebuff = 5, Health = 6 };
enum class CurrencyType : int32_t { gold = 0, Paid = 1 };
enum class CinematicType : int32_t { none = 0, ActiveCamera = 1, MovePlaye = 2, Dialog = 3, MoveNPC = 4 };

/// A change of one player stat, carried by pets, consumables and ultimate abilities.
struct StatsModifier {
    // Nested, so code outside the struct has to write StatsModifier::TypeModify::suma, as the
    // names table at the end does.
    enum class TypeModify : int32_t { suma = 0, resta = 1 };

    // With the defaults below, a modifier nobody filled in names no stat and carries the amount 0.
    PlayerStats StatToModify = PlayerStats::none;
    TypeModify ChangeType = TypeModify::suma;
    float value = 0;

    // Hands each member to the visitor by reference together with its key, so one list can serve a
    // visitor that reads the members and one that fills them in. A member left out here stays
    // unknown to such visitors.
    template <class V>
    void fields(V& v)
    {
        // The key is text of its own: renaming the C++ member does not change it, while changing
        // the text changes the name that visitors see.
        v("StatToModify", StatToModify);
        v("ChangeType", ChangeType);
        v("value", value);
    }
};

/// Collision tags, compared with exact, case-sensitive equality.
namespace Tags {
// Views of string literals, which live for the whole program, so a tag may be kept or returned
// without copying. Comparing two views compares their characters, not their addresses;
// "player/hitbox" would not equal this one. Being inline, each constant is a single object across
// all source files.
inline constexpr std::string_view PlayerHitBox = "Player/HitBox";
inline constexpr std::string_view PlayerItemMagnet = "Player/ItemMagnet";
inline constexpr std::string_view PlayerAtckArea = "Player/AtckArea";
inline constexpr std::string_view PlayerMinningArea = "Player/MinningArea";
inline constexpr std::string_view PlayerDashAtckArea = "Player/DashAtckArea";
inline constexpr std::string_view PlayerDashMinningArea = "Player/DashMinningArea";
// The tag UltiTurret gives to the bullets it fires.
inline constexpr std::string_view PlayerBullet = "Player/Bullet";
inline constexpr std::string_view EnemyHitBox = "Enemy/HitBox";
inline constexpr std::string_view EnemyAtckArea = "Enemy/AtckArea";
inline constexpr std::string_view EnemyBullet = "Enemy/Bullet";
inline constexpr std::string_view EnemyLaser = "Enemy/Laser";
// Trail tags do not name the victim as the bomb tags do: UltiBomb::PoolTag uses this one for a
// pool that hurts the player, and Trail/Player for one that hurts enemies.
inline constexpr std::string_view TrailEnemy = "Trail/Enemy";
inline constexpr std::string_view TrailPlayer = "Trail/Player";
inline constexpr std::string_view TrailOre = "Trail/Ore";
inline constexpr std::string_view TrailGeneral = "Trail/General";
// Names the side that is hurt: UltiBomb::AreaTag uses it when Targets is Player.
inline constexpr std::string_view BombPlayer = "Bomb/Player";
inline constexpr std::string_view BombEnemy = "Bomb/Enemy";
inline constexpr std::string_view BombOre = "Bomb/Ore";
inline constexpr std::string_view BombGeneral = "Bomb/General";
inline constexpr std::string_view TilesWalls = "Tiles/Walls";
// The only tag here without a group and a slash, so code that splits tags at the slash has to
// allow for it.
inline constexpr std::string_view Obstacle = "Obstacle";
inline constexpr std::string_view TilesHole = "Tiles/Hole";
inline constexpr std::string_view TilesWalk = "Tiles/Walk";
inline constexpr std::string_view SpawnLimit = "Spawn/Limit";
inline constexpr std::string_view SpawnDeactive = "Spawn/Deactive";
inline constexpr std::string_view UIBiomeSelection = "UI/BiomeSelection";
}  // namespace Tags

// ---- Names in content ----------------------------------------------------------------------

namespace uv {
// These specialisations have to sit in the namespace of the primary template, and each must be
// declared before anything uses the names of its enumeration.
template <>
struct EnumNames<ScenesIndex> {
    // The array takes its length from the rows, so a new scene needs no count changed. Nothing
    // here checks that the rows are complete; an enumerator without a row still compiles.
    static constexpr EnumName<ScenesIndex> kNames[] = {
        {"GameInit", ScenesIndex::GameInit},        {"LoadinScene", ScenesIndex::LoadinScene},
        {"MainMenu", ScenesIndex::MainMenu},        {"MainBase", ScenesIndex::MainBase},
        {"NewOlimpia", ScenesIndex::NewOlimpia},    {"AlfaRoom", ScenesIndex::AlfaRoom},
        {"GameTest", ScenesIndex::GameTest},        {"Biome_1", ScenesIndex::Biome_1},
        {"Biome_Boss_1", ScenesIndex::Biome_Boss_1}, {"Biome_2", ScenesIndex::Biome_2},
        {"Biome_Boss_2", ScenesIndex::Biome_Boss_2}};
};
template <>
struct EnumNames<AttackType> {
    // The text none stands for 3 in this table and for 0 in the others that list it. Tables are
    // looked up by type, so the same text can mean different numbers.
    static constexpr EnumName<AttackType> kNames[] = {{"Range", AttackType::Range},
                                                      {"Melee", AttackType::Melee},
                                                      {"Pickaxe", AttackType::Pickaxe},
                                                      {"none", AttackType::none}};
};
template <>
struct EnumNames<GameLayers> {
    // Rows follow the enumeration's own order, which is not numeric (20, 22, 13, 16, 19). Each row
    // carries its value, so a row's position must not be taken for the layer number.
    static constexpr EnumName<GameLayers> kNames[] = {{"PlayerHitbox", GameLayers::PlayerHitbox},
                                                      {"PlayerCollider", GameLayers::PlayerCollider},
                                                      {"Enemies", GameLayers::Enemies},
                                                      {"PlayerDash", GameLayers::PlayerDash},
                                                      {"EnemiesDash", GameLayers::EnemiesDash}};
};
template <>
struct EnumNames<EnemyDamages> {
    // The text Explotion is what content writes; altering the string alone would break the match
    // with content that already uses it.
    static constexpr EnumName<EnemyDamages> kNames[] = {{"none", EnemyDamages::none},
                                                        {"Charge", EnemyDamages::Charge},
                                                        {"Shoot", EnemyDamages::Shoot},
                                                        {"Spawn", EnemyDamages::Spawn},
                                                        {"Explotion", EnemyDamages::Explotion}};
};
template <>
struct EnumNames<EnemyMove> {
    // Turret and Trail are ways of moving in this table; the turret components and the trail tags
    // do not use it.
    static constexpr EnumName<EnemyMove> kNames[] = {{"none", EnemyMove::none},
                                                     {"Chase", EnemyMove::Chase},
                                                     {"Turret", EnemyMove::Turret},
                                                     {"Patroll", EnemyMove::Patroll},
                                                     {"Trail", EnemyMove::Trail}};
};
template <>
struct EnumNames<EnemyReset> {
    static constexpr EnumName<EnemyReset> kNames[] = {{"none", EnemyReset::none},
                                                      {"BackToOrigin", EnemyReset::BackToOrigin},
                                                      {"ResetAggro", EnemyReset::ResetAggro},
                                                      {"TrailOrigin", EnemyReset::TrailOrigin}};
};
template <>
struct EnumNames<EnemyBehaviours> {
    // LoseAgro is spelled with one g, while EnemyReset writes ResetAggro with two; content has to
    // follow each table exactly.
    static constexpr EnumName<EnemyBehaviours> kNames[] = {{"Idle", EnemyBehaviours::Idle},
                                                           {"Movement", EnemyBehaviours::Movement},
                                                           {"Damage", EnemyBehaviours::Damage},
                                                           {"LoseAgro", EnemyBehaviours::LoseAgro},
                                                           {"Death", EnemyBehaviours::Death}};
};
template <>
struct EnumNames<OresSize> {
    static constexpr EnumName<OresSize> kNames[] = {{"Small", OresSize::Small}, {"Big", OresSize::Big}};
};
template <>
struct EnumNames<OreType> {
    static constexpr EnumName<OreType> kNames[] = {
        {"Lowrone", OreType::Lowrone}, {"Sillium", OreType::Sillium}, {"Break", OreType::Break},
        {"Prismite", OreType::Prismite}};
};
template <>
struct EnumNames<ItemType> {
    // Weapon and Pickaxe also appear in the SlotType table with other numbers, so the text alone
    // does not settle the value; the type of the field does.
    static constexpr EnumName<ItemType> kNames[] = {{"Ore", ItemType::Ore},
                                                    {"Consumable", ItemType::Consumable},
                                                    {"Weapon", ItemType::Weapon},
                                                    {"Pickaxe", ItemType::Pickaxe},
                                                    {"Collectable", ItemType::Collectable},
                                                    {"Coin", ItemType::Coin},
                                                    {"Ammo", ItemType::Ammo},
                                                    {"Key", ItemType::Key}};
};
template <>
struct EnumNames<SlotType> {
    static constexpr EnumName<SlotType> kNames[] = {
        {"General", SlotType::General}, {"Weapon", SlotType::Weapon}, {"Pickaxe", SlotType::Pickaxe},
        {"Safe", SlotType::Safe},       {"Drop", SlotType::Drop},     {"SellFull", SlotType::SellFull},
        {"Storage", SlotType::Storage}, {"Junk", SlotType::Junk}};
};
template <>
struct EnumNames<BulletType> {
    // Player and Enemy are short names for this type only and are not tags; a bullet's tag is the
    // longer Player/Bullet or Enemy/Bullet.
    static constexpr EnumName<BulletType> kNames[] = {{"Player", BulletType::Player},
                                                      {"Enemy", BulletType::Enemy}};
};
template <>
struct EnumNames<ItemRarity> {
    static constexpr EnumName<ItemRarity> kNames[] = {{"VeryCommon", ItemRarity::VeryCommon},
                                                      {"Common", ItemRarity::Common},
                                                      {"UnCommon", ItemRarity::UnCommon},
                                                      {"Rare", ItemRarity::Rare},
                                                      {"Epic", ItemRarity::Epic},
                                                      {"Legendary", ItemRarity::Legendary},
                                                      {"Ancient", ItemRarity::Ancient}};
};
template <>
struct EnumNames<PlayerStats> {
    // StatsModifier's StatToModify has this type, so these are the texts content can write for it.
    static constexpr EnumName<PlayerStats> kNames[] = {{"none", PlayerStats::none},
                                                       {"PlayerHealth", PlayerStats::PlayerHealth},
                                                       {"MovSpeed", PlayerStats::MovSpeed},
                                                       {"DashDistance", PlayerStats::DashDistance},
                                                       {"InvencibilityTime", PlayerStats::InvencibilityTime},
                                                       {"PlayerStamina", PlayerStats::PlayerStamina},
                                                       {"StaminaRegen", PlayerStats::StaminaRegen},
                                                       {"Luck", PlayerStats::Luck}};
};
template <>
struct EnumNames<Ultis> {
    static constexpr EnumName<Ultis> kNames[] = {{"none", Ultis::none},
                                                 {"Spawn", Ultis::Spawn},
                                                 {"StatChange", Ultis::StatChange},
                                                 {"Invencibility", Ultis::Invencibility},
                                                 {"Bombs", Ultis::Bombs}};
};
template <>
struct EnumNames<Buffs> {
    // Buff and debuff are separate names, so content chooses the direction by the name and not by
    // a sign.
    static constexpr EnumName<Buffs> kNames[] = {{"MoveBuff", Buffs::MoveBuff},
                                                 {"MoveDebuff", Buffs::MoveDebuff},
                                                 {"AttackBuff", Buffs::AttackBuff},
                                                 {"AttackDebuff", Buffs::AttackDebuff},
                                                 {"ResistanceBuff", Buffs::ResistanceBuff},
                                                 {"ResistanceDebuff", Buffs::ResistanceDebuff},
                                                 {"Health", Buffs::Health}};
};
template <>
struct EnumNames<CurrencyType> {
    static constexpr EnumName<CurrencyType> kNames[] = {{"gold", CurrencyType::gold},
                                                        {"Paid", CurrencyType::Paid}};
};
template <>
struct EnumNames<CinematicType> {
    // MovePlaye is the exact text for value 2, and any change to it has to be made in content as
    // well.
    static constexpr EnumName<CinematicType> kNames[] = {{"none", CinematicType::none},
                                                         {"ActiveCamera", CinematicType::ActiveCamera},
                                                         {"MovePlaye", CinematicType::MovePlaye},
                                                         {"Dialog", CinematicType::Dialog},
                                                         {"MoveNPC", CinematicType::MoveNPC}};
};
// Comes after the struct because a nested enumeration can only be named once StatsModifier has
// been defined.
template <>
struct EnumNames<StatsModifier::TypeModify> {
    static constexpr EnumName<StatsModifier::TypeModify> kNames[] = {
        {"suma", StatsModifier::TypeModify::suma}, {"resta", StatsModifier::TypeModify::resta}};
};
}  // namespace uv
