// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/folder_browser.h"

#include <windows.h>  // first: the other Win32 headers need it

#include <objbase.h>
#include <shlobj.h>

namespace platform {

namespace {

// The browser's newer look needs a single-threaded COM apartment on this thread.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool singleThreaded() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

struct BrowseState {
    std::string startFolder;
    std::string selected;  // the folder under the cursor, base of a typed relative name
    std::optional<std::string> typed;
};

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsAbsolute(const std::string& path) { return (path.size() > 1 && path[1] == ':') || path.rfind("\\\\", 0) == 0; }

std::string Resolve(const BrowseState& state, const std::string& typed) {
    if (IsAbsolute(typed) || state.selected.empty()) return typed;
    const bool joined = state.selected.back() == '\\';
    return state.selected + (joined ? "" : "\\") + typed;
}

// A typed folder that does not exist is taken once the user agrees that it be created
// (its caller creates it); false keeps the browser open.
bool AcceptTyped(HWND window, const std::string& folder) {
    if (IsFolder(folder)) return true;
    const std::string question = "Create the folder " + folder + "?";
    return MessageBoxA(window, question.c_str(), "Zendrik", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int CALLBACK OnBrowseEvent(HWND window, UINT message, LPARAM parameter, LPARAM data) {
    auto& state = *reinterpret_cast<BrowseState*>(data);
    if (message == BFFM_INITIALIZED && !state.startFolder.empty()) {
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(state.startFolder.c_str()));
    } else if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH] = {};
        state.selected = SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(parameter), path) ? path : "";
    } else if (message == BFFM_VALIDATEFAILEDA) {
        const std::string folder = Resolve(state, reinterpret_cast<const char*>(parameter));
        if (!AcceptTyped(window, folder)) return 1;
        state.typed = folder;
    }
    return 0;
}

std::optional<std::string> PathOf(PIDLIST_ABSOLUTE chosen) {
    char path[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListA(chosen, path);
    CoTaskMemFree(chosen);
    if (!found) return std::nullopt;
    return std::string(path);
}

}  // namespace

std::optional<std::string> ShellBrowseForFolder(const std::string& prompt, const std::string& startFolder) {
    const ComApartment apartment;
    BrowseState state{startFolder, {}, std::nullopt};
    BROWSEINFOA info{};
    info.hwndOwner = GetActiveWindow();
    info.lpszTitle = prompt.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE;
    if (apartment.singleThreaded()) info.ulFlags |= BIF_NEWDIALOGSTYLE;
    info.lpfn = OnBrowseEvent;
    info.lParam = reinterpret_cast<LPARAM>(&state);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
    // A typed name that names no folder closes the browser without a selection.
    if (state.typed) {
        CoTaskMemFree(chosen);
        return state.typed;
    }
    if (!chosen) return std::nullopt;
    return PathOf(chosen);
}

}  // namespace platform
