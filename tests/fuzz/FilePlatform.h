// The platform of the fuzz targets: files in memory and nothing else.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/platform/Platform.h"

namespace olv {

// Only files and the clipboard: the settings, the game file and a pasted record are all the readers touch.
// No window, so that a run costs microseconds.
class FilePlatform : public Platform {
public:
    std::map<std::string, std::vector<uint8_t>> Files;
    std::string Clipboard; // what a paste reads

    void SetEventSink(WindowEvents*) override {}
    void DrawOnWindow(const Bitmap&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void ProcessMessages() override {}
    bool ProcessMessagesInSearch() override { return false; }
    void Sleep(int32_t) override {}
    void PlaySound(const std::string&) override {}
    void SetTopmost() override {}
    void Close() override {}
    void DragWindow(int32_t, int32_t) override {}
    void ShowError(const std::string&, const std::string&) override {}
    FileRead ReadFile(const std::string& name, size_t limit, std::vector<uint8_t>& bytes,
                      std::string&) override {
        const auto file = Files.find(name);
        if (file == Files.end()) return FileRead::Missing;
        bytes.assign(file->second.begin(), file->second.begin() + std::min(limit, file->second.size()));
        return FileRead::Read;
    }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) override {
        Files[name] = bytes;
        return "";
    }
    std::string ClipboardText(size_t limit) override { return Clipboard.substr(0, limit); }
    std::string LockFile(const std::string&) override { return ""; }
    void UnlockFile(const std::string&) override {}
    LockTry TryLockFile(const std::string&, std::string&) override { return LockTry::Taken; }
};

} // namespace olv
