// The settings file "olvend.dat": seven options as raw 32-bit little-endian integers, 28 bytes, each save
// merged with what another copy of the game saved meanwhile.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>

#include "match/Settings.h"

#include "app/Unit1.h"
#include "app/platform/Translation.h"

namespace olv {
namespace {

struct SettingsField {
    int32_t GameCore::*Field;
    int32_t Lowest;
    int32_t Highest; // BoardType's highest is BoardsUnlocked, checked on its own
    int32_t Default;
};

// In the order of the file, four bytes each.
constexpr SettingsField kFields[] = {
    {&GameCore::Mode, 0, 2, 0},           {&GameCore::Difficulty, 0, 2, 1},  {&GameCore::Genealogy, 0, 1, 0},
    {&GameCore::SearchHints, 0, 1, 0},    {&GameCore::Arrangement, 0, 1, 0}, {&GameCore::BoardType, 0, 4, 0},
    {&GameCore::BoardsUnlocked, 0, 4, 0},
};
constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];
constexpr size_t kFileSize = 4 * kFieldCount;
constexpr size_t kBoardType = 5;
constexpr size_t kBoardsUnlocked = 6;

using SettingsValues = std::array<int32_t, kFieldCount>;

SettingsValues DefaultValues() {
    SettingsValues values{};
    for (size_t i = 0; i < kFieldCount; ++i) values[i] = kFields[i].Default;
    return values;
}

SettingsValues ValuesOf(const GameCore& game) {
    SettingsValues values{};
    for (size_t i = 0; i < kFieldCount; ++i) values[i] = game.*kFields[i].Field;
    return values;
}

void SetValues(GameCore& game, const SettingsValues& values) {
    for (size_t i = 0; i < kFieldCount; ++i) game.*kFields[i].Field = values[i];
}

std::vector<uint8_t> Pack(const SettingsValues& values) {
    std::vector<uint8_t> bytes(kFileSize);
    for (size_t i = 0; i < kFieldCount; ++i) {
        const auto value = static_cast<uint32_t>(values[i]);
        for (size_t b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
    }
    return bytes;
}

bool InRange(const SettingsValues& values, size_t i) {
    return values[i] >= kFields[i].Lowest && values[i] <= kFields[i].Highest;
}

// A damaged or hand-edited file must not make the menu, the search depth or the board pictures index
// past their tables. Each value out of range takes its default; BoardsUnlocked comes before BoardType,
// whose range it sets.
void BringIntoRange(SettingsValues& values) {
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (!InRange(values, i)) values[i] = kFields[i].Default;
    }
    if (values[kBoardType] > values[kBoardsUnlocked]) values[kBoardType] = 0;
}

// What another copy of the game saves is always whole and in range; anything else is no one's choice.
bool IsWhole(const std::vector<uint8_t>& bytes, const SettingsValues& values) {
    if (bytes.size() < kFileSize) return false;
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (!InRange(values, i)) return false;
    }
    return values[kBoardType] <= values[kBoardsUnlocked];
}

// The values to write: this copy's for the options it changed since it last read or wrote the file, the
// file's for the others (another copy may have saved them meanwhile). Won boards add up: the file's count
// plus the boards this copy won since it last read or wrote it, never above the last board and never below
// what this copy holds. A copy that has just won plays its next game on the newest board, as a single
// copy does. Each board type is within its own count, so also within the merged one.
SettingsValues Merge(const SettingsValues& mine, const SettingsValues& synced, const SettingsValues& file) {
    SettingsValues merged = mine;
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (i != kBoardsUnlocked && mine[i] == synced[i]) merged[i] = file[i];
    }
    const int32_t won = std::max(0, mine[kBoardsUnlocked] - synced[kBoardsUnlocked]);
    merged[kBoardsUnlocked] = std::min(kFields[kBoardsUnlocked].Highest,
                                       std::max(mine[kBoardsUnlocked], file[kBoardsUnlocked] + won));
    if (won > 0 && mine[kBoardType] == mine[kBoardsUnlocked]) merged[kBoardType] = merged[kBoardsUnlocked];
    return merged;
}

// Holds the settings file's lock for as long as it lives, so that another copy's read, merge and write
// cannot fall between this copy's. Without the lock (a folder where it cannot be made, a copy stopped
// while it holds it) the save still goes ahead: losing a save would be worse.
class SettingsLock {
public:
    // told: whether a failed lock was told already; the reason does not change between saves.
    SettingsLock(Platform& platform, bool& told) : platform_(platform) {
        const std::string error = platform_.LockFile(kSettingsFileName);
        held_ = error.empty();
        if (!held_ && !told) {
            told = true;
            std::fprintf(
                stderr, "%s\n",
                // TRANSLATORS: %1$s is the settings file's name, %2$s why its lock could not be taken.
                Format(_("Olvendra: saving \"%1$s\" without its lock (%2$s)."), {kSettingsFileName, error})
                    .c_str());
        }
    }
    ~SettingsLock() {
        if (held_) platform_.UnlockFile(kSettingsFileName);
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    Platform& platform_;
    bool held_ = false;
};

// Marks a save in progress, under the file's lock, for as long as it lives: no save may begin inside it.
class SavingSettings {
public:
    explicit SavingSettings(bool& saving) : saving_(saving) {
        assert(!saving_);
        saving_ = true;
    }
    ~SavingSettings() { saving_ = false; }
    SavingSettings(const SavingSettings&) = delete;
    SavingSettings& operator=(const SavingSettings&) = delete;

private:
    bool& saving_;
};

} // namespace

std::array<int32_t, 7> UnpackSettings(const std::vector<uint8_t>& bytes) {
    static_assert(kFieldCount == 7, "one value for each field of the file");
    std::array<int32_t, 7> values{};
    for (size_t i = 0; i < kFieldCount; ++i) {
        uint32_t value = 0;
        for (size_t b = 0; b < 4 && 4 * i + b < bytes.size(); ++b) {
            value |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
        }
        values[i] = static_cast<int32_t>(value);
    }
    return values;
}

void TForm1::LoadSettings() {
    std::vector<uint8_t> bytes;
    std::string error;
    SettingsValues values = DefaultValues();
    // Only the 28 bytes the format has: a huge file costs no more to start with than a right one.
    switch (platform().ReadFile(kSettingsFileName, kFileSize, bytes, error)) {
    case FileRead::Missing:
        break;
    case FileRead::Failed:
        std::fprintf(
            stderr, "%s\n",
            // TRANSLATORS: %1$s is the settings file's name, %2$s the system's reason.
            Format(_("Olvendra: cannot read the settings file \"%1$s\" (%2$s); using the default settings."),
                   {kSettingsFileName, error})
                .c_str());
        break;
    case FileRead::Read:
        values = UnpackSettings(bytes);
        BringIntoRange(values);
        break;
    }
    SetValues(*this, values);
    std::copy(values.begin(), values.end(), settingsSynced_);
}

std::string TForm1::WriteSettings(const std::function<bool(int32_t fileBoards)>& beforeWrite) {
    // 1. The file as it is now, under the lock: another copy of the game may have saved since this one
    //    read it. A missing file counts no board; one that is not whole, none that anyone can rely on.
    const SettingsLock lock(platform(), lockFailureTold_);
    const SavingSettings saving(savingSettings_);
    std::vector<uint8_t> bytes;
    std::string error;
    const FileRead read = platform().ReadFile(kSettingsFileName, kFileSize, bytes, error);
    const SettingsValues file = UnpackSettings(bytes);
    const bool whole = read == FileRead::Read && IsWhole(bytes, file);
    const int32_t fileBoards = whole ? file[kBoardsUnlocked] : read == FileRead::Missing ? 0 : -1;
    // 2. What the caller does with the file's count before the write, still under the lock; it may change
    //    this copy's values, or find that nothing is to be written.
    if (beforeWrite && !beforeWrite(fileBoards)) return "";
    const SettingsValues mine = ValuesOf(*this);
    SettingsValues synced{};
    std::copy(std::begin(settingsSynced_), std::end(settingsSynced_), synced.begin());
    const SettingsValues merged = whole ? Merge(mine, synced, file) : mine;
    // 3. Written whole. Boards won by another copy can be chosen here too from now on, and a board just
    //    won here is the newest; the other options stay as the player sees them in this copy.
    error = platform().WriteFile(kSettingsFileName, Pack(merged));
    if (!error.empty()) return error;
    const bool wonHere = mine[kBoardsUnlocked] > synced[kBoardsUnlocked];
    BoardsUnlocked = merged[kBoardsUnlocked];
    if (wonHere) BoardType = merged[kBoardType];
    std::copy(mine.begin(), mine.end(), settingsSynced_);
    settingsSynced_[kBoardsUnlocked] = BoardsUnlocked;
    settingsSynced_[kBoardType] = BoardType;
    // 4. A board whose save failed at its win is stored now: the game file, kept for it meanwhile, takes
    //    the game in progress or lets the finished one go (see SaveWonBoard).
    if (boardUnsaved_) {
        boardUnsaved_ = false;
        if (Stage == 2) {
            StoreGame();
        } else {
            ForgetGame();
        }
    }
    return "";
}

bool TForm1::SaveSettings() {
    const std::string error = WriteSettings(nullptr);
    if (error.empty()) return true;
    platform().ShowError(
        "Olvendra",
        // TRANSLATORS: in a message box at the game's end; %1$s is the settings file's name, %2$s the
        // system's reason.
        Format(_("The settings could not be saved to \"%1$s\": %2$s."), {kSettingsFileName, error}));
    return false;
}

bool TForm1::SaveChangedSettings(const std::function<bool(int32_t fileBoards)>& beforeWrite) {
    const std::string error = WriteSettings(beforeWrite);
    if (error.empty()) {
        changeSaveFailed_ = false;
        return true;
    }
    // A box at every press of the menu would stand in the player's way; the save at the end shows one.
    if (changeSaveFailed_) return false;
    changeSaveFailed_ = true;
    std::fprintf(
        stderr, "%s\n",
        // TRANSLATORS: %1$s is the settings file's name, %2$s the system's reason.
        Format(_("Olvendra: the settings could not be saved to \"%1$s\" (%2$s); trying again at each "
                 "change."),
               {kSettingsFileName, error})
            .c_str());
    return false;
}

} // namespace olv
