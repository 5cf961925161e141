// Start.exe, at the root of a disc for Windows: a visitor who opens the disc in Explorer
// double-clicks it, and AutoPlay runs it through autorun.inf. It starts the catalogue from the
// disc's Windows program folder with the disc's root as its current folder, which the catalogue
// takes as its content folder, and passes its own command line on ("-ns" skips the splash).
// Plain Win32 without the C++ runtime's DLLs, so that it starts from the root on its own.
#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kProgram[] = L"windows\\catalogue.exe";
constexpr wchar_t kTitle[] = L"Kavor Tarnivel 2002";

// The folder this launcher lies in, with its trailing backslash.
std::wstring ownFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// The arguments after the launcher's own name, exactly as they were written.
const wchar_t *ownArguments()
{
    const wchar_t *p = GetCommandLineW();
    bool quoted = false;
    for (; *p && (quoted || (*p != L' ' && *p != L'\t')); ++p) {
        if (*p == L'"')
            quoted = !quoted;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

void complain(const std::wstring &program, DWORD error)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const std::wstring message = L"Cannot start " + program + L"\n" + (text ? text : L"");
    LocalFree(text);
    MessageBoxW(nullptr, message.c_str(), kTitle, MB_OK | MB_ICONERROR);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    const std::wstring root = ownFolder();
    const std::wstring program = root + kProgram;
    std::wstring commandLine = L"\"" + program + L"\"";
    if (const wchar_t *arguments = ownArguments(); *arguments)
        commandLine += L" " + std::wstring(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, root.c_str(),
                        &startup, &process)) {
        complain(program, GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
